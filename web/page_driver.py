"""The web page served on loopback and opened in headless Chromium through
chromedriver, for the page's tests, its benchmark and its screenshot."""

import functools
import http.server
import os
import shutil
import tempfile
import threading

SKIPPED = 77


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript"})

    def log_message(self, *_):
        pass


def serve(folder, handler=QuietHandler):
    """Serves folder on a free loopback port in a thread; returns the address
    and the server (shutdown() ends it)."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(handler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return "http://127.0.0.1:%d/" % server.server_address[1], server


def missing_browser():
    """Why the browser cannot be driven here, or None."""
    for tool in ("chromium", "chromedriver"):
        if shutil.which(tool) is None:
            return tool + " is not installed"
    try:
        import selenium  # noqa: F401
    except ImportError:
        return "selenium is not installed for this Python"
    return None


class Browser:
    """Headless Chromium with a fresh profile; quit() ends it."""

    def __init__(self, width=1400, height=1000):
        from selenium import webdriver
        from selenium.webdriver.chrome.options import Options
        from selenium.webdriver.chrome.service import Service
        self.profile = tempfile.mkdtemp(prefix="etudes-chromium-")
        options = Options()
        options.binary_location = shutil.which("chromium")
        for flag in ("--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--disable-dev-shm-usage", "--hide-scrollbars",
                     "--window-size=%d,%d" % (width, height),
                     "--user-data-dir=" + self.profile):
            options.add_argument(flag)
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            options.add_argument("--no-sandbox")  # Chromium refuses to start as root without it
        self.driver = webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)

    def quit(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)
