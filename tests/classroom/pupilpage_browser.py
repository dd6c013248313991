#!/usr/bin/env python3
"""The pupil's page in a real browser: Debian's Chromium, headless and
phone-sized, driven by Selenium. It joins the class of a game started for
the test, guesses, tosses ten times, reloads, tosses again as the same
pupil, and checks that the page stays 360 px wide all along.

    /usr/bin/python3 pupilpage_browser.py GAME [SCREENSHOT.png]

Exit status 0 when it passes, 1 when it fails, 77 when the browser or
Selenium is missing (the test command installs them).
"""
import os
import subprocess
import sys
import tempfile
import time

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support import expected_conditions as ready
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:
    print("SKIP: python3-selenium is missing (the test command installs it)")
    sys.exit(77)

CHROMIUM = "/usr/bin/chromium"
DRIVER = "/usr/bin/chromedriver"
PHONE_WIDTH = 360


def start_teacher(game, home):
    environment = dict(os.environ, XDG_CONFIG_HOME=home, QT_QPA_PLATFORM="offscreen",
                       VIROLO_CLASSROOM_LOOPBACK="1")
    teacher = subprocess.Popen([game, "--classroom", "--port", "0"], env=environment,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    line = teacher.stdout.readline().strip()  # the game prints the joining address first
    if not line.startswith("http://"):
        teacher.kill()
        raise SystemExit(f"FAIL: the game printed no joining address: {line!r}")
    return teacher, line


def phone(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for argument in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--disable-dev-shm-usage", f"--user-data-dir={profile}", "--lang=fr-FR"):
        options.add_argument(argument)
    options.add_experimental_option("prefs", {"intl.accept_languages": "fr-FR,fr,en"})
    options.add_experimental_option("mobileEmulation", {
        "deviceMetrics": {"width": PHONE_WIDTH, "height": 740, "pixelRatio": 2.0},
        "userAgent": "Mozilla/5.0 (Linux; Android 13) Mobile"})
    return webdriver.Chrome(service=Service(DRIVER), options=options)


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def stays_phone_wide(browser):
    width = browser.execute_script("return document.documentElement.scrollWidth")
    inner = browser.execute_script("return window.innerWidth")
    check(inner == PHONE_WIDTH, f"the window is {inner} px wide, not {PHONE_WIDTH}")
    check(width <= PHONE_WIDTH, f"the page is {width} px wide on a {PHONE_WIDTH} px phone")


def count(browser, element):
    return int(browser.find_element(By.ID, element).text.replace("\u202f", "").replace("\xa0", ""))


def toss_ten_times(browser, wait, before):
    for toss in range(1, 11):
        browser.find_element(By.ID, "toss").click()
        wait.until(lambda b: count(b, "tosses") == before + toss)
        time.sleep(0.12)  # ten a second at most, as the class allows
    stays_phone_wide(browser)


def main():
    if not (os.access(CHROMIUM, os.X_OK) and os.access(DRIVER, os.X_OK)):
        print("SKIP: chromium or chromium-driver is missing (the test command installs them)")
        return 77
    game = sys.argv[1]
    picture = sys.argv[2] if len(sys.argv) > 2 else None
    with tempfile.TemporaryDirectory() as home, tempfile.TemporaryDirectory() as profile:
        teacher, joining = start_teacher(game, home)
        browser = None
        try:
            browser = phone(profile)
            wait = WebDriverWait(browser, 15)
            browser.get(joining)
            wait.until(ready.visibility_of_element_located((By.ID, "name")))
            check(browser.find_element(By.TAG_NAME, "html").get_attribute("lang") == "fr",
                  "the page is not in the browser's French")
            code = joining.rsplit("=", 1)[1]
            check(browser.find_element(By.ID, "code").get_attribute("value") == code,
                  "the code is not filled in from the address")
            stays_phone_wide(browser)
            if picture:
                browser.save_screenshot(picture.replace(".png", "-join.png"))

            browser.find_element(By.ID, "name").send_keys("Léa <b>")
            browser.find_element(By.ID, "enter").click()
            wait.until(ready.visibility_of_element_located((By.ID, "toss")))
            check(browser.find_element(By.ID, "hello").text == "Bienvenue, Léa <b> !",
                  "the name is not shown as text: " + browser.find_element(By.ID, "hello").text)
            check(browser.switch_to.active_element.get_attribute("id") == "toss",
                  "the keyboard's focus is not on the toss button")
            browser.find_element(By.CSS_SELECTOR, "label.side:nth-child(2) span").click()  # guess Face
            toss_ten_times(browser, wait, 0)
            last = browser.find_element(By.ID, "last")
            check(last.get_attribute("aria-live") == "polite", "the last result is not announced")
            check(last.text.startswith("La pièce montre "), "no last result: " + last.text)
            # The page says "tu" to the pupil, its verdicts too.
            check(last.text.endswith(("Tu as deviné juste.", "tombée de l'autre côté.")),
                  "the verdict is not the page's own: " + last.text)
            faces = count(browser, "faces")
            if picture:
                browser.save_screenshot(picture)

            browser.refresh()
            wait.until(lambda b: b.find_element(By.ID, "play").is_displayed() and count(b, "tosses") == 10)
            check(not browser.find_element(By.ID, "join").is_displayed(), "the reload asked the name again")
            check(count(browser, "faces") == faces, "the reload lost the pupil's counts")
            toss_ten_times(browser, wait, 10)
            check(browser.find_element(By.ID, "hello").text == "Bienvenue, Léa <b> !",
                  "after the reload, another pupil")
        finally:
            if browser:
                browser.quit()
            teacher.terminate()
            teacher.wait(timeout=15)
        class_files = [name for name in os.listdir(os.path.join(home, "Kasto Interactives"))
                       if name.startswith("Virolo v2 class ") and name.endswith(".csv")]
        with open(os.path.join(home, "Kasto Interactives", class_files[0]), encoding="utf-8") as record:
            lines = [line for line in record if ',"Léa <b>",' in line or ",Léa <b>," in line]
        check(len(lines) == 20, f"the class's file holds {len(lines)} of the pupil's 20 tosses")
    print("ok: joined, tossed ten times, reloaded as the same pupil, tossed ten more, 360 px wide")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except AssertionError as failure:
        print(f"FAIL: {failure}")
        sys.exit(1)
