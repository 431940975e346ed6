#!/usr/bin/env python3
"""The web page in headless Chromium, typed at with real key presses.

Each case runs a program on the page and compares it with the native build:
the files a run leaves, the text on the terminal, and the canvas pixel for
pixel against the native screen snapshot. Exits 77 (skipped) with the reason
when the page is not built or the browser, its driver or selenium is missing.

    page_test.py --page build-web/page --bin build/bin [unittest options]
"""

import argparse
import base64
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

import page_driver

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WIDTH, HEIGHT = 640, 480

# Two Enters (the opening position and the opening move), then each of the
# seven moves of a whole game followed by an Enter on the reply.
QUEENMATE_MOVES = ["2 2", "1 1", "2 1", "1 1", "2 1", "1 1", "2 1"]
QUEENMATE_QUESTION = "Ваш ход (x y)?"
PLOTFX_BOUNDS = ["0", "6.283185"]

args = None


def cp866(text):
    return text.encode("cp866")


# --- the native programs ----------------------------------------------------

def run_native(program, files=None, stdin=b"", env=None):
    """Runs the native program in a scratch directory; returns (stdout, exit
    code, the files left, the snapshot directory)."""
    work = tempfile.mkdtemp(prefix="etudes-native-")
    for name, data in (files or {}).items():
        with open(os.path.join(work, name), "wb") as f:
            f.write(data)
    shots = os.path.join(work, "shots")
    full_env = dict(os.environ, ETUDES_SCREEN="offscreen", ETUDES_SNAPSHOTS=shots, **(env or {}))
    done = subprocess.run([os.path.join(args.bin, program)], cwd=work, input=stdin,
                          capture_output=True, env=full_env, timeout=60)
    left = {}
    for name in os.listdir(work):
        path = os.path.join(work, name)
        if os.path.isfile(path):
            with open(path, "rb") as f:
                left[name] = f.read()
    snapshots = sorted(os.listdir(shots)) if os.path.isdir(shots) else []
    last = read_png_rgb(os.path.join(shots, snapshots[-1])) if snapshots else None
    shutil.rmtree(work)
    return done.stdout, done.returncode, left, last


def example_files(program):
    folder = os.path.join(ROOT, "examples", program)
    files = {}
    for name in os.listdir(folder):
        if name != "README.txt":
            with open(os.path.join(folder, name), "rb") as f:
                files[name] = f.read()
    return files


def read_png_rgb(path):
    """The RGB bytes of a palette PNG of bit depth 1 to 8, as the snapshots
    are written (no interlace)."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, palette = 8, b"", b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert colour == 3, "a palette PNG"
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = (width * depth + 7) // 8
    rows, prev = [], bytearray(stride)
    for y in range(height):
        filt = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 1] if i else 0
            b, c = prev[i], prev[i - 1] if i else 0
            if filt == 1:
                line[i] = (line[i] + a) & 255
            elif filt == 2:
                line[i] = (line[i] + b) & 255
            elif filt == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif filt == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    per_byte = 8 // depth
    out = bytearray()
    for line in rows:
        for x in range(width):
            byte = line[x // per_byte]
            index = (byte >> (8 - depth * (x % per_byte + 1))) & ((1 << depth) - 1)
            out += palette[3 * index:3 * index + 3]
    return bytes(out)


# --- the page ---------------------------------------------------------------

class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        from selenium.webdriver.common.by import By
        from selenium.webdriver.common.keys import Keys
        cls.By, cls.Keys = By, Keys
        cls.browser = page_driver.Browser()
        cls.driver = cls.browser.driver
        cls.address, cls.server = page_driver.serve(args.page)
        cls.loads = 0

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.server.shutdown()

    # Opening a program's address starts it.
    def open(self, program):
        PageTest.loads += 1
        self.driver.get("%s?load=%d#%s" % (self.address, self.loads, program))
        self.wait_for(lambda: self.state("running") or self.state("code") is not None, "the run starts")

    def state(self, key):
        return self.driver.execute_script("return window.etudes && window.etudes[arguments[0]]", key)

    def wait_for(self, condition, what, timeout=20):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if condition():
                return
            time.sleep(0.05)
        self.fail("timed out waiting until %s; terminal: %r" % (what, self.state("output")))

    def wait_for_end(self):
        self.wait_for(lambda: self.state("code") is not None, "the run ends", timeout=60)
        return self.state("code")

    def wait_for_output(self, text, count=1):
        self.wait_for(lambda: (self.state("output") or "").count(text) >= count,
                      "the terminal shows %r %d times" % (text, count))

    def terminal_input(self):
        return self.driver.find_element(self.By.CSS_SELECTOR, ".xterm-helper-textarea")

    def type_line(self, element, text):
        element.send_keys(text + self.Keys.ENTER)

    def page_file(self, program, name):
        data = self.driver.execute_script(
            "const f = window.etudes.files[arguments[0]][arguments[1]];"
            "return f === undefined ? null : Array.from(f);", program, name)
        return None if data is None else bytes(data)

    def canvas_rgb(self):
        encoded = self.driver.execute_script(
            "const d = document.getElementById('screen').getContext('2d')"
            "  .getImageData(0, 0, 640, 480).data;"
            "const rgb = new Uint8Array(640 * 480 * 3);"
            "for (let i = 0, j = 0; i < d.length; i += 4) {"
            "  rgb[j++] = d[i]; rgb[j++] = d[i + 1]; rgb[j++] = d[i + 2]; }"
            "let s = ''; for (let i = 0; i < rgb.length; i += 8192)"
            "  s += String.fromCharCode.apply(null, rgb.subarray(i, i + 8192));"
            "return btoa(s);")
        return base64.b64decode(encoded)

    def assert_canvas(self, expected, timeout=10):
        end = time.monotonic() + timeout
        while True:
            shown = self.canvas_rgb()
            if shown == expected or time.monotonic() > end:
                break
            time.sleep(0.1)
        differing = sum(1 for i in range(0, len(expected), 3) if shown[i:i + 3] != expected[i:i + 3])
        self.assertEqual(differing, 0, "pixels that differ from the native snapshot")

    # --- the cases ------------------------------------------------------------

    def test_list_shows_the_thirteen_programs_of_run(self):
        with open(os.path.join(ROOT, "run"), encoding="utf-8") as f:
            listed = re.findall(r'^  "([a-z0-9]+) +([^"]+)"$', f.read(), re.M)
        self.assertEqual(len(listed), 13)
        self.driver.get(self.address)
        self.wait_for(lambda: self.driver.execute_script("return Boolean(window.etudes)"), "the page is loaded")
        items = self.driver.find_elements(self.By.CSS_SELECTOR, "#program-list li")
        self.assertEqual([(i.find_element(self.By.TAG_NAME, "a").text,
                           i.find_element(self.By.CLASS_NAME, "purpose").text) for i in items], listed)
        self.assertTrue(self.driver.find_element(self.By.ID, "welcome").is_displayed())
        items[1].find_element(self.By.TAG_NAME, "a").click()
        self.wait_for(lambda: self.state("program") == listed[1][0], "the link opens its program")

    def test_file_programs_leave_the_native_output(self):
        # Each program on its examples: the files it leaves and, for the
        # programs of the plain console, the terminal's text (the screen
        # console writes cursor moves to a terminal only).
        cases = [("cmdrun", "output.txt", True), ("linkscan", "output.txt", True),
                 ("gridsum", "output.txt", True), ("bridge", "output.txt", True),
                 ("powlen", "output.txt", False), ("wordhist", "res-10.txt", True),
                 ("knapsack", None, True)]
        for program, result, same_text in cases:
            with self.subTest(program):
                stdout, code, left, _ = run_native(program, example_files(program))
                self.open(program)
                self.assertEqual(self.wait_for_end(), code)
                if result:
                    self.assertEqual(self.page_file(program, result), left[result])
                if same_text:
                    self.assertEqual(self.state("output"), stdout.decode("cp866"))
                self.assertIsNone(self.page_file(program, "input.$$$"))

    def test_typed_programs_answer_as_natively(self):
        # What the terminal shows is the native output with the typed lines
        # echoed after their prompts.
        cases = [("cubefree", ["1000"]), ("weigh3", ["1000"]), ("longmul", ["99", "99"])]
        for program, lines in cases:
            with self.subTest(program):
                stdout, code, _, _ = run_native(program, stdin="".join(l + "\r\n" for l in lines).encode())
                self.open(program)
                keys = self.terminal_input()
                for line in lines:
                    self.type_line(keys, line)
                self.assertEqual(self.wait_for_end(), code)
                output = self.state("output")
                for line in lines:
                    self.assertIn(line + "\r\n", output)
                    output = output.replace(line + "\r\n", "", 1)
                self.assertEqual(output, stdout.decode("cp866"))

    def test_edited_file_is_stored_in_code_page_866_with_crlf(self):
        text = "Жили-были дед да баба\nи курочка ряба\n"
        _, code, left, _ = run_native("wordhist", {"data-10.txt": cp866(text.replace("\n", "\r\n"))})
        self.open("wordhist")
        self.wait_for_end()
        box = self.driver.find_element(self.By.CSS_SELECTOR, '.file[data-name="data-10.txt"] textarea')
        box.clear()
        box.send_keys(text)
        self.driver.find_element(self.By.ID, "run").click()
        self.assertEqual(self.wait_for_end(), code)
        self.assertEqual(self.page_file("wordhist", "data-10.txt"), cp866(text.replace("\n", "\r\n")))
        self.assertEqual(self.page_file("wordhist", "res-10.txt"), left["res-10.txt"])

    def test_files_panel_uploads_and_downloads_bytes(self):
        # Every byte value goes up and comes back as it was: the panel keeps
        # bytes, not text.
        data = b"AAAA\r\n" + bytes(range(256))
        folder = tempfile.mkdtemp(prefix="etudes-files-")
        try:
            upload = os.path.join(folder, "upload.bin")
            with open(upload, "wb") as f:
                f.write(data)
            self.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                        {"behavior": "allow", "downloadPath": folder})
            _, code, left, _ = run_native("cmdrun", {"input.txt": data})
            self.open("cmdrun")
            self.wait_for_end()
            self.driver.find_element(
                self.By.CSS_SELECTOR, '.file[data-name="input.txt"] input[type=file]').send_keys(upload)
            self.wait_for(lambda: self.page_file("cmdrun", "input.txt") == data, "the upload arrives")
            self.driver.find_element(self.By.ID, "run").click()
            self.assertEqual(self.wait_for_end(), code)
            self.driver.find_element(
                self.By.CSS_SELECTOR, '.file[data-name="output.txt"] button[data-action="download"]').click()
            downloaded = os.path.join(folder, "output.txt")
            self.wait_for(lambda: os.path.isfile(downloaded), "the download arrives")
            with open(downloaded, "rb") as f:
                self.assertEqual(f.read(), left["output.txt"])
        finally:
            shutil.rmtree(folder)

    def test_longmul_multiplies_two_typed_lines(self):
        a, b = "12345678901234567890", "98765432109876543210"
        self.open("longmul")
        keys = self.terminal_input()
        self.type_line(keys, a)
        self.type_line(keys, b)
        self.assertEqual(self.wait_for_end(), 0)
        self.assertIn(str(int(a) * int(b)), self.state("output"))

    def test_line_editing_keys(self):
        # Backspace drops a character, a lone Esc the line, Ctrl-F brings
        # back the line typed before: longmul reads 7 and 7.
        self.open("longmul")
        keys = self.terminal_input()
        keys.send_keys("555", self.Keys.ESCAPE)
        time.sleep(0.2)  # Esc is a key of its own once nothing follows it
        keys.send_keys("78", self.Keys.BACKSPACE, self.Keys.ENTER)
        keys.send_keys(self.Keys.CONTROL, "f")
        keys.send_keys(self.Keys.ENTER)
        self.assertEqual(self.wait_for_end(), 0)
        erase = "\b \b"
        self.assertEqual(self.state("output"), "Строка 1:\r\n555" + erase * 3 + "78" + erase + "\r\n"
                         "Строка 2:\r\n7\r\nРезультат:\r\n49")

    def test_typed_cyrillic_reaches_the_program_in_code_page_866(self):
        stdout, code, _, _ = run_native("longmul", stdin=cp866("12ж\r\n"))
        self.open("longmul")
        self.type_line(self.terminal_input(), "12ж")
        self.assertEqual(self.wait_for_end(), code)
        output = self.state("output")
        self.assertIn("12ж\r\n", output)  # the echo, back from code page 866
        self.assertEqual(output.replace("12ж\r\n", "", 1), stdout.decode("cp866"))

    def test_queenmate_game_played_on_the_canvas_ends_in_mate(self):
        stdin = "\r\n\r\n" + "".join(m + "\r\n\r\n" for m in QUEENMATE_MOVES)
        _, code, _, mate = run_native("queenmate", stdin=stdin.encode())
        self.assertEqual(code, 0)
        self.open("queenmate")
        self.wait_for(lambda: self.state("screenOpen"), "the screen opens")
        canvas = self.driver.find_element(self.By.ID, "screen")
        canvas.send_keys(self.Keys.ENTER + self.Keys.ENTER)
        for n, move in enumerate(QUEENMATE_MOVES, start=1):
            self.wait_for_output(QUEENMATE_QUESTION, n)
            self.type_line(canvas, move)
            canvas.send_keys(self.Keys.ENTER)
        self.assertEqual(self.wait_for_end(), 0)
        self.assertEqual(self.state("output").count(QUEENMATE_QUESTION), len(QUEENMATE_MOVES))
        self.assert_canvas(mate)

    def test_plotfx_draws_the_native_picture(self):
        stdin = "".join(b + "\r\n" for b in PLOTFX_BOUNDS) + "\r\n"
        _, code, _, plot = run_native("plotfx", stdin=stdin.encode())
        self.assertEqual(code, 0)
        self.open("plotfx")
        keys = self.terminal_input()
        for bound in PLOTFX_BOUNDS:
            self.type_line(keys, bound)
        self.wait_for(lambda: self.state("frames") > 0, "the plot is shown")
        self.assert_canvas(plot)
        self.driver.find_element(self.By.ID, "screen").send_keys(self.Keys.ENTER)
        self.assertEqual(self.wait_for_end(), 0)

    def test_stepdraw_draws_the_native_figure_one_stroke_per_enter(self):
        _, code, _, figure = run_native("stepdraw", stdin=b"\r\n" * 24)
        self.open("stepdraw")
        self.wait_for(lambda: self.state("screenOpen"), "the screen opens")
        canvas = self.driver.find_element(self.By.ID, "screen")
        for _ in range(24):
            canvas.send_keys(self.Keys.ENTER)
        self.assertEqual(self.wait_for_end(), code)
        self.assert_canvas(figure)

    def test_missing_input_file_shows_the_runtime_error(self):
        stdout, code, _, _ = run_native("knapsack")
        self.open("knapsack")
        self.wait_for_end()
        self.driver.find_element(
            self.By.CSS_SELECTOR, '.file[data-name="rukzak.dat"] button[data-action="delete"]').click()
        self.assertIsNone(self.page_file("knapsack", "rukzak.dat"))
        self.driver.find_element(self.By.ID, "run").click()
        self.assertEqual(self.wait_for_end(), code)
        self.assertEqual(code, 2)
        message = self.driver.find_element(self.By.ID, "error-message")
        self.assertTrue(message.is_displayed())
        self.assertRegex(message.text, r"^Runtime error 002 at [0-9A-F]{4}:[0-9A-F]{4}\.$")
        self.assertEqual(self.driver.find_element(self.By.ID, "status").text, "exit code 2")
        self.assertEqual(self.state("output"), message.text + "\r\n")
        self.assertRegex(stdout.decode(), r"^Runtime error 002 at [0-9A-F]{4}:[0-9A-F]{4}\.\r\n$")

    def test_stop_ends_a_run_waiting_for_input(self):
        self.open("longmul")
        self.type_line(self.terminal_input(), "123")
        self.wait_for_output("123")
        stop = self.driver.find_element(self.By.ID, "stop")
        self.assertTrue(stop.is_enabled())
        stop.click()
        self.assertFalse(self.state("running"))
        self.assertEqual(self.driver.find_element(self.By.ID, "status").text, "stopped")
        self.assertFalse(stop.is_enabled())
        # Keys after Stop reach no program, and Run starts afresh.
        self.type_line(self.terminal_input(), "456")
        self.assertNotIn("456", self.state("output"))
        self.driver.find_element(self.By.ID, "run").click()
        self.wait_for(lambda: self.state("running"), "the new run starts")
        self.assertNotIn("123", self.state("output"))
        # Ctrl-C ends a run as at a terminal.
        self.terminal_input().send_keys(self.Keys.CONTROL, "c")
        self.assertEqual(self.wait_for_end(), 130)


    def test_stop_ends_a_knapsack_computing(self):
        # Weights with six decimals, each item worth twice its weight: the
        # exact engine gives way and the step-by-step search runs for
        # minutes. Stop ends the run at once, and the page goes on working.
        rng = random.Random(1)
        millionths = [rng.randint(1, 999999) for _ in range(100)]
        weights = " ".join("0.%06d" % m for m in millionths)
        values = " ".join("%d.%06d" % divmod(2 * m, 1000000) for m in millionths)
        data = ("100\r\n%s\r\n%s\r\n" % (weights, values)).encode()
        folder = tempfile.mkdtemp(prefix="etudes-files-")
        try:
            upload = os.path.join(folder, "rukzak.dat")
            with open(upload, "wb") as f:
                f.write(data)
            self.open("knapsack")
            self.wait_for_end()
            self.driver.find_element(
                self.By.CSS_SELECTOR, '.file[data-name="rukzak.dat"] input[type=file]').send_keys(upload)
            self.wait_for(lambda: self.page_file("knapsack", "rukzak.dat") == data, "the upload arrives")
        finally:
            shutil.rmtree(folder)
        self.driver.find_element(self.By.ID, "run").click()
        self.wait_for(lambda: self.state("running"), "the run starts")
        time.sleep(1.5)
        self.assertTrue(self.state("running"))
        self.assertEqual(self.state("output"), "")  # no result yet
        stop = self.driver.find_element(self.By.ID, "stop")
        stopped_at = time.monotonic()
        stop.click()
        self.wait_for(lambda: not self.state("running"), "the run ends", timeout=1)
        self.assertLess(time.monotonic() - stopped_at, 1)
        self.assertEqual(self.driver.find_element(self.By.ID, "status").text, "stopped")
        self.assertFalse(stop.is_enabled())
        self.assertIsNone(self.state("code"))
        time.sleep(0.3)
        self.assertEqual(self.state("output"), "")  # nothing more from the ended run
        self.assertEqual(self.page_file("knapsack", "rukzak.dat"), data)
        # The next program runs as usual.
        _, code, left, _ = run_native("cmdrun", example_files("cmdrun"))
        self.open("cmdrun")
        self.assertEqual(self.wait_for_end(), code)
        self.assertEqual(self.page_file("cmdrun", "output.txt"), left["output.txt"])


def missing_tools():
    if not os.path.isfile(os.path.join(args.page, "etudes.wasm")):
        return "the web page is not built (%s): it needs emscripten" % args.page
    if not os.path.isfile(os.path.join(args.bin, "queenmate")):
        return "the native programs are not built in " + args.bin
    return page_driver.missing_browser()


def main():
    global args
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--page", required=True)
    parser.add_argument("--bin", required=True)
    args, rest = parser.parse_known_args()
    args.page, args.bin = os.path.abspath(args.page), os.path.abspath(args.bin)
    reason = missing_tools()
    if reason:
        print("skipped: " + reason)
        return page_driver.SKIPPED
    program = unittest.main(argv=[sys.argv[0]] + rest, exit=False, verbosity=2)
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
