import {serve, launch, openGame, dump, run} from "./harness.mjs";
const server = await serve("/work/web/build-web");
const browser = await launch();
try {
  const page = await openGame(browser, server.url);
  console.log("before", await page.evaluate(() => [window.isles.durableSaves(), window.isles.persisting()]));
  const t = Date.now();
  const r = await run(page, `seed 5
level 1
wait 3
set 3 3 12 4
set 3 4 12 4
swipe 3 3 right
settle
wait 20
dump
`);
  console.log("took", Date.now() - t, r.status, r.errors, JSON.parse(r.output.trim()).scene);
  for (let i = 0; i < 5; i++) {
    await new Promise(r => setTimeout(r, 1000));
    console.log(await page.evaluate(() => [window.isles.durableSaves(), window.isles.persisting(), (window.isles.savedFile()||"").length, Module.islesSaveProblem]));
  }
  console.log(page.log.filter(l => !/match2/.test(l)).slice(-15).join("\n"));
} finally { await browser.close(); await server.close(); }
