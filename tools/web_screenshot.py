#!/usr/bin/env python3
"""Takes docs/web.png: the web page with queenmate after its first reply, in
headless Chromium. Needs the built page (./run web, or cmake --build --preset
web) and Debian's chromium, chromium-driver and python3-selenium.

    /usr/bin/python3 tools/web_screenshot.py [OUT.png]
"""

import os
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "web"))
import page_driver  # noqa: E402


def wait_for(driver, script, timeout=20):
    end = time.monotonic() + timeout
    while not driver.execute_script(script):
        if time.monotonic() > end:
            raise RuntimeError("timed out: " + script)
        time.sleep(0.05)


def main():
    from selenium.webdriver.common.keys import Keys
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "docs", "web.png")
    address, server = page_driver.serve(os.path.join(ROOT, "build-web", "page"))
    browser = page_driver.Browser(width=1760, height=900)
    try:
        driver = browser.driver
        driver.get(address + "#queenmate")
        wait_for(driver, "return window.etudes && window.etudes.screenOpen")
        canvas = driver.find_element("id", "screen")
        canvas.send_keys(Keys.ENTER, Keys.ENTER)
        wait_for(driver, "return window.etudes.output.includes('?')")
        canvas.send_keys("2 2", Keys.ENTER, Keys.ENTER)
        wait_for(driver, "return (window.etudes.output.match(/\\?/g) || []).length >= 2")
        time.sleep(0.3)
        driver.execute_script("window.scrollTo(0, 0)")
        driver.save_screenshot(out)
    finally:
        browser.quit()
        server.shutdown()
    print(out)


if __name__ == "__main__":
    main()
