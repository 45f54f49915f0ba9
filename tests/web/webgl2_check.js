// Checks that Debian's Chromium, headless, gives a page WebGL 2: a page served
// from 127.0.0.1 by a server this script starts and stops draws with a
// GLSL ES 3.00 shader, and the frame it reads back has the shader's colour.
// Run through scripts/web-driver.sh, which puts puppeteer-core on the path.
//
// Exit status 0 when WebGL 2 is there and draws, 1 otherwise, with the reason.
'use strict';
const { spawn } = require('child_process');
const path = require('path');
const puppeteer = require('puppeteer-core');

const pageDir = __dirname;
const pageName = 'webgl2_page.html';
// The shader's colour, vec4(1.0, 0.75, 0.0, 1.0), as 8-bit values: 0.75 * 255
// is 191.25, which a GPU may round either way.
const wantPixel = [255, 191, 0, 255];
const timeLimitMs = 60000;

// python3's static server on a free port of 127.0.0.1; resolves to the child
// and its port once it says where it listens.
function startServer(dir) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', dir],
                         { stdio: ['ignore', 'pipe', 'pipe'] });
    let said = '';
    server.stdout.on('data', (chunk) => {
      said += chunk;
      const m = /port (\d+)/.exec(said);
      if (m) resolve({ server, port: Number(m[1]) });
    });
    server.on('exit', (code) => reject(new Error('the page server ended early, status ' + code)));
  });
}

function samePixel(got, want) {
  return got.length === want.length && got.every((v, i) => Math.abs(v - want[i]) <= 1);
}

async function check() {
  const { server, port } = await startServer(pageDir);
  let browser;
  try {
    browser = await puppeteer.launch({
      executablePath: '/usr/bin/chromium',
      headless: true,
      // Root in a container has no user namespace for the sandbox; SwiftShader
      // is the only WebGL here, and without this flag Chromium warns that
      // falling back to it automatically is going away.
      args: ['--no-sandbox', '--enable-unsafe-swiftshader'],
    });
    const page = await browser.newPage();
    const url = 'http://127.0.0.1:' + port + '/' + pageName;
    const response = await page.goto(url, { waitUntil: 'load' });
    if (!response || response.status() !== 200) {
      throw new Error(url + ' answered ' + (response ? response.status() : 'nothing'));
    }
    const r = await page.evaluate(() => window.webgl2);
    console.log('browser:  ' + await browser.version());
    if (!r || !r.context) throw new Error('the page got no WebGL 2 context');
    console.log('version:  ' + r.version);
    console.log('GLSL:     ' + r.shadingLanguage);
    console.log('renderer: ' + r.renderer);
    if (!/^WebGL 2\.0/.test(r.version)) throw new Error('the context is not WebGL 2.0: ' + r.version);
    if (!r.linked) throw new Error('the GLSL ES 3.00 program did not link: ' + (r.shaderLog || ''));
    console.log('pixel:    ' + r.pixel.join(' '));
    if (!samePixel(r.pixel, wantPixel)) {
      throw new Error('the drawn pixel is ' + r.pixel.join(' ') + ', the shader\'s colour ' + wantPixel.join(' '));
    }
  } finally {
    if (browser) await browser.close();
    server.kill();
  }
}

const timer = setTimeout(() => {
  console.log('FAIL: no answer within ' + timeLimitMs / 1000 + ' s');
  process.exit(1);
}, timeLimitMs);
check().then(() => {
  clearTimeout(timer);
  console.log('ok: WebGL 2 draws in headless Chromium');
  process.exit(0);
}, (error) => {
  clearTimeout(timer);
  console.log('FAIL: ' + error.message);
  process.exit(1);
});
