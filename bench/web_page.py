#!/usr/bin/env python3
"""The web page's speed and size, in headless Chromium on a local server.

- the bytes the page transfers with every program, compressed (gzip, as a
  server that compresses sends them), next to their plain size;
- from opening http://.../#plotfx with an empty cache to its first prompt on
  the terminal (median and worst of several loads; goal under 1 s);
- queenmate: from each Enter typed on the canvas during a whole game to the
  paint that shows the new picture (goal: within one frame, 16.7 ms).

    bench/web_page.py [--page build-web/page] [--loads 7]
"""

import argparse
import gzip
import http.server
import io
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web"))
import page_driver  # noqa: E402

QUEENMATE_MOVES = ["2 2", "1 1", "2 1", "1 1", "2 1", "1 1", "2 1"]
sent = {}  # path -> bytes on the wire


class GzipHandler(page_driver.QuietHandler):
    """Sends every file gzip-compressed when the browser takes it, and counts
    the bytes that went out."""

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if "gzip" not in self.headers.get("Accept-Encoding", "") or not os.path.isfile(path):
            return super().send_head()
        with open(path, "rb") as f:
            body = gzip.compress(f.read(), 9)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        sent[os.path.basename(path)] = len(body)
        return io.BytesIO(body)


def wait_for(driver, script, timeout=20):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = driver.execute_script(script)
        if value:
            return value
        time.sleep(0.01)
    raise RuntimeError("timed out: " + script)


def first_prompt_ms(driver, address, load):
    driver.get("%s?load=%d#plotfx" % (address, load))
    return wait_for(driver, "return window.etudes && window.etudes.firstOutputAt")


def queenmate_enters_ms(driver, address):
    from selenium.webdriver.common.keys import Keys
    driver.get(address + "?game#queenmate")
    wait_for(driver, "return window.etudes && window.etudes.screenOpen")
    canvas = driver.find_element("id", "screen")

    # The time from an Enter to the paint of the last frame it brings (the
    # finished picture: the program presents now and then while it draws).
    def enter():
        canvas.send_keys(Keys.ENTER)
        key = driver.execute_script("return window.etudes.keysSent")
        wait_for(driver, "return window.etudes.paints.some((p) => p[0] === %d)" % key)
        time.sleep(0.3)  # the reply is drawn
        paints = [p[1:] for p in driver.execute_script("return window.etudes.paints") if p[0] == key]
        return max(paints)

    # The opening move, then each reply: a new picture after the Enter.
    times = [enter()]
    canvas.send_keys(Keys.ENTER)
    for n, move in enumerate(QUEENMATE_MOVES, start=1):
        wait_for(driver, "return (window.etudes.output.match(/\\?/g) || []).length >= %d" % n)
        canvas.send_keys(move)
        times.append(enter())
        canvas.send_keys(Keys.ENTER)
    wait_for(driver, "return window.etudes.code !== null")
    return times


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--page", default=os.path.join(os.path.dirname(__file__), "..", "build-web", "page"))
    parser.add_argument("--loads", type=int, default=7)
    args = parser.parse_args()
    page = os.path.abspath(args.page)
    if not os.path.isfile(os.path.join(page, "etudes.wasm")):
        sys.exit("The page is not built: ./run web, or cmake --build --preset web")
    reason = page_driver.missing_browser()
    if reason:
        sys.exit(reason)

    address, server = page_driver.serve(page, GzipHandler)
    browser = page_driver.Browser()
    driver = browser.driver
    try:
        driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        loads = [first_prompt_ms(driver, address, i) for i in range(args.loads)]
        plain = {name: os.path.getsize(os.path.join(page, name)) for name in sent}
        enters = queenmate_enters_ms(driver, address)
    finally:
        browser.quit()
        server.shutdown()

    print("transferred, gzip-compressed (plain):")
    for name in sorted(sent, key=sent.get, reverse=True):
        print("  %-12s %9d  (%d)" % (name, sent[name], plain[name]))
    print("  %-12s %9d  (%d)  = %.2f MB" % ("all", sum(sent.values()), sum(plain.values()),
                                            sum(sent.values()) / 1e6))
    print("page open to plotfx's first prompt, %d loads with an empty cache: median %.0f ms, worst %.0f ms"
          % (len(loads), statistics.median(loads), max(loads)))
    painted, arrived = [e[0] for e in enters], [e[1] for e in enters]
    print("queenmate, Enter to the finished picture, %d Enters: arrived on the page median %.1f ms,"
          " worst %.1f ms; painted median %.1f ms, worst %.1f ms"
          % (len(enters), statistics.median(arrived), max(arrived), statistics.median(painted), max(painted)))


if __name__ == "__main__":
    main()
