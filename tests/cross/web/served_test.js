#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

// The page served from 127.0.0.1, in headless Chromium, as an app: installable, kept
// by its service worker, converting and opening its manual offline, and, after a
// rebuild with a changed file, telling of the new release without leaving the run,
// which its Reload button then brings. The page is served from a copy, which the
// rebuild changes.
//
// Usage: served_test.js --page INDEX.HTML --chromium PATH --host-terminal SCRIPT
//                       --host PROGRAM --pause-ms MS --cmake CMAKE --worker-script SCRIPT
//                       --worker-template TEMPLATE
"use strict";

const { chromium } = require("playwright-core");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const session = require("./page_session.js");
const { menu, decimalPrompt, check } = session;

const options = session.parseOptions();

// The files the worker keeps, as the build listed them in it.
function workerFiles(folder) {
  const worker = fs.readFileSync(path.join(folder, "service_worker.js"), "utf8");
  return JSON.parse(/const pageFiles = (\[.*\]);/.exec(worker)[1]).filter((name) => name !== "./");
}

// What the build does when a file of the page changes: a new worker, named by the content.
function rebuildWorker(folder) {
  execFileSync(options.cmake, [
    `-DPAGE_DIR=${folder}`,
    `-DFILES=${workerFiles(folder).join(",")}`,
    `-DTEMPLATE=${options["worker-template"]}`,
    `-DOUTPUT=${path.join(folder, "service_worker.js")}`,
    "-P",
    options["worker-script"],
  ]);
}

async function cacheNames(page) {
  return page.evaluate(() => caches.keys());
}

async function main() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "pellumar-served-"));
  fs.cpSync(path.dirname(path.resolve(options.page)), folder, { recursive: true });
  const server = await session.serve(folder);
  // A profile of its own, since an incognito window cannot install an app.
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "pellumar-profile-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: options.chromium,
    args: session.chromiumFlags(),
  });
  context.setDefaultTimeout(session.patience);
  try {
    const page = context.pages()[0] ?? (await context.newPage());
    const consoleErrors = [];
    page.on("console", (message) => {
      if (message.type() === "error") consoleErrors.push(message.text());
    });
    page.on("pageerror", (error) => consoleErrors.push(String(error)));
    const console_ = session.keyboardConsole(page);
    await page.goto(server.url);
    await session.waitForTranscript(console_, (text) => text.endsWith(menu));
    await page.evaluate(() => navigator.serviceWorker.ready);

    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    const manifest = await cdp.send("Page.getAppManifest");
    check(
      installabilityErrors.length === 0 && manifest.errors.length === 0,
      "the page is installable as an app",
      JSON.stringify({ installabilityErrors, manifestErrors: manifest.errors }),
    );

    await page.reload();
    await session.waitForTranscript(console_, (text) => text.endsWith(menu));
    const controlled = await page.evaluate(() => navigator.serviceWorker.controller !== null);
    const firstCaches = await cacheNames(page);
    check(
      controlled && firstCaches.length === 1,
      "after a reload its service worker serves the page, from one cache",
      JSON.stringify(firstCaches),
    );

    await context.setOffline(true);
    await page.reload();
    const steps = [
      [menu, "2\n"],
      [decimalPrompt, "12.5\n"],
      [menu, "1\n"],
      ["Degrees:", "0\n"],
      ["Minutes:", "4\n"],
      ["Seconds:", "1\n"],
      session.farewellStep,
    ];
    await session.runShowsAsAtATerminal(options, console_, "offline, a reload still converts", steps);
    const manual = await context.newPage();
    const manualResponse = await manual.goto(new URL(await page.getAttribute("#manual", "href"), server.url).href);
    const manualText = await manual.textContent("body");
    await manual.close();
    check(manualResponse.ok() && manualText.includes("EXIT STATUS"), "offline, the manual still opens");
    await context.setOffline(false);

    const html = path.join(folder, "index.html");
    fs.writeFileSync(html, fs.readFileSync(html, "utf8").replace("<title>", "<title>Rebuilt: "));
    rebuildWorker(folder);
    // A run in progress, which the new release must not interrupt.
    await session.typeSteps(console_, [[menu, "2\n"]]);
    await session.waitForTranscript(console_, (text) => text.endsWith(decimalPrompt));
    const before = await console_.transcript();
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((registration) => registration.update()));
    const notice = await page.waitForSelector("#update:not([hidden])", { timeout: session.patience }).then(
      () => true,
      () => false,
    );
    const deadline = Date.now() + session.patience;
    let names = await cacheNames(page);
    while ((names.length !== 1 || names[0] === firstCaches[0]) && Date.now() < deadline) {
      await session.sleep(50);
      names = await cacheNames(page);
    }
    check(
      notice &&
        (await page.locator("#update").innerText()).startsWith("A new version is ready") &&
        (await console_.transcript()) === before &&
        !(await page.title()).startsWith("Rebuilt: "),
      "a new release's worker brings a notice, and the run goes on",
      JSON.stringify({ notice, names }),
    );
    await Promise.all([page.waitForNavigation(), page.click("#reload")]);
    const title = await page.title();
    check(
      title.startsWith("Rebuilt: ") && names.length === 1 && names[0] !== firstCaches[0],
      "its Reload button brings the new release, and only its cache is left",
      JSON.stringify({ title, before: firstCaches, after: names }),
    );
    // Without asking first (a question would stop the reload here), and with the
    // transcript kept above the new run.
    await session.waitForTranscript(console_, (text) => text.endsWith(menu));
    const kept = await page.evaluate(() =>
      document
        .querySelector("#transcript > .run")
        .textContent.split("\n")
        .map((row) => row.trimEnd())
        .join("\n"),
    );
    check(
      kept.includes(before) && kept.endsWith("(The page was reloaded here.)"),
      "the update's Reload keeps the transcript, run in progress included",
      kept.slice(-300),
    );
    check(consoleErrors.length === 0, "no error in the browser console", consoleErrors.join("\n"));
  } finally {
    await context.close();
    server.stop();
    for (const made of [folder, profile]) fs.rmSync(made, { recursive: true, force: true });
  }
  session.finish("page served from 127.0.0.1");
}

session.run(main);
