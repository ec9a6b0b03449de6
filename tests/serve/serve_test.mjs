// `make serve`'s server: what it serves, what it turns away, how long a
// browser may keep each file and in which form it is sent, and how it says
// that it cannot start. Run with `node --test`.
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { serveFolder } from '../../tools/serve-web.mjs';

const script = fileURLToPath(new URL('../../tools/serve-web.mjs', import.meta.url));
const scratch = mkdtempSync(join(tmpdir(), 'driftbox-serve-'));
const root = join(scratch, 'build-web');
let server;
let port;

before(async () => {
  mkdirSync(join(root, 'sub'), { recursive: true });
  mkdirSync(join(scratch, 'elsewhere'));
  const files = {
    'index.html': '<!doctype html>',
    'driftbox.js': 'let game;',
    'driftbox.wasm': '\0asm',
    'data.json': '{}',
    'driftbox.webmanifest': '{"name":"DRIFTBOX"}',
    'style.css': 'body{}',
    'icon.png': '\x89PNG',
    'notes': 'no type',
    'driftbox.0123456789.wasm': '\0asm plain',
    'driftbox.0123456789.wasm.br': 'brotli form',
    'driftbox.0123456789.wasm.gz': 'gzip form',
    'index.html.gz': 'gzip page',
  };
  for (const [name, text] of Object.entries(files)) writeFileSync(join(root, name), text);
  writeFileSync(join(scratch, 'secret.html'), 'secret');
  writeFileSync(join(scratch, 'elsewhere', 'secret.html'), 'secret');
  symlinkSync(join(root, 'driftbox.js'), join(root, 'inside.js'));
  symlinkSync(join(scratch, 'secret.html'), join(root, 'outside.html'));
  symlinkSync(join(scratch, 'elsewhere'), join(root, 'elsewhere'));
  assert.equal(spawnSync('mkfifo', [join(root, 'pipe.js')]).status, 0, 'mkfifo');
  ({ server } = await serveFolder(root, 0));
  port = server.address().port;
});

after(() => {
  server?.close();
  rmSync(scratch, { recursive: true, force: true });
});

// The path goes out exactly as written, as a hostile client would send it.
function fetchRaw(path, method = 'GET', headers = {}) {
  return new Promise((resolve, reject) => {
    const req = request({ host: '127.0.0.1', port, path, method, headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () =>
        resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks).toString() }));
    });
    req.setTimeout(3000, () => req.destroy(new Error(`no answer to ${method} ${path}`)));
    req.on('error', reject);
    req.end();
  });
}

test('listens on 127.0.0.1 only', () => {
  assert.equal(server.address().address, '127.0.0.1');
});

test('serves the regular files of its folder with their content types', async () => {
  const cases = [
    ['/', 'text/html; charset=utf-8', '<!doctype html>'],
    ['/index.html', 'text/html; charset=utf-8', '<!doctype html>'],
    ['/driftbox.js', 'text/javascript; charset=utf-8', 'let game;'],
    ['/driftbox.wasm', 'application/wasm', '\0asm'],
    ['/data.json', 'application/json', '{}'],
    ['/driftbox.webmanifest', 'application/manifest+json', '{"name":"DRIFTBOX"}'],
    ['/style.css', 'text/css; charset=utf-8', 'body{}'],
    ['/icon.png', 'image/png', null],
    ['/inside.js', 'text/javascript; charset=utf-8', 'let game;'],
    ['/driftbox.js?v=2', 'text/javascript; charset=utf-8', 'let game;'],
  ];
  for (const [path, type, body] of cases) {
    const got = await fetchRaw(path);
    assert.equal(got.status, 200, path);
    assert.equal(got.headers['content-type'], type, path);
    assert.equal(got.headers['x-content-type-options'], 'nosniff', path);
    if (body !== null) assert.equal(got.body, body, path);
  }
  const head = await fetchRaw('/driftbox.js', 'HEAD');
  assert.equal(head.status, 200);
  assert.equal(head.headers['content-length'], String('let game;'.length));
  assert.equal(head.body, '');
});

test('lets a file named for its contents be kept for good, and has the others checked by their ETag', async () => {
  const kept = await fetchRaw('/driftbox.0123456789.wasm');
  assert.equal(kept.headers['cache-control'], 'public, max-age=31536000, immutable');
  for (const path of ['/', '/driftbox.js', '/driftbox.webmanifest']) {
    const got = await fetchRaw(path);
    assert.equal(got.headers['cache-control'], 'no-cache', path);
    assert.match(got.headers.etag, /^"[0-9a-f]{20}(-gzip|-br)?"$/, path);
    assert.ok(got.headers['last-modified'], path);
    const again = await fetchRaw(path, 'GET', { 'If-None-Match': got.headers.etag });
    assert.equal(again.status, 304, path);
    assert.equal(again.body, '', path);
    assert.equal(again.headers.etag, got.headers.etag, path);
    const other = await fetchRaw(path, 'GET', { 'If-None-Match': '"0000"' });
    assert.equal(other.status, 200, path);
  }
});

test('sends the brotli or gzip form beside a file when the browser takes it', async () => {
  const cases = [
    ['/driftbox.0123456789.wasm', 'gzip, deflate, br', 'br', 'brotli form'],
    ['/driftbox.0123456789.wasm', 'gzip', 'gzip', 'gzip form'],
    ['/driftbox.0123456789.wasm', 'br;q=0, gzip;q=0.5', 'gzip', 'gzip form'],
    ['/driftbox.0123456789.wasm', 'br;q=0, gzip;q=0', undefined, '\0asm plain'],
    ['/driftbox.0123456789.wasm', '*', 'br', 'brotli form'],
    ['/driftbox.0123456789.wasm', undefined, undefined, '\0asm plain'],
    ['/', 'br, gzip', 'gzip', 'gzip page'],
    ['/index.html', 'gzip', 'gzip', 'gzip page'],
    ['/driftbox.js', 'br, gzip', undefined, 'let game;'],
  ];
  for (const [path, accepted, coding, body] of cases) {
    const got = await fetchRaw(path, 'GET', accepted === undefined ? {} : { 'Accept-Encoding': accepted });
    const what = `${path} for ${accepted}`;
    assert.equal(got.status, 200, what);
    assert.equal(got.headers['content-encoding'], coding, what);
    assert.equal(got.body, body, what);
    assert.equal(got.headers['content-length'], String(Buffer.byteLength(body)), what);
    assert.equal(got.headers.vary, path === '/driftbox.js' ? undefined : 'Accept-Encoding', what);
  }
  const plain = await fetchRaw('/driftbox.0123456789.wasm');
  const brotli = await fetchRaw('/driftbox.0123456789.wasm', 'GET', { 'Accept-Encoding': 'br' });
  assert.notEqual(plain.headers.etag, brotli.headers.etag, 'each form has an ETag of its own');
  for (const path of ['/index.html.gz', '/driftbox.0123456789.wasm.br']) {
    assert.equal((await fetchRaw(path)).status, 404, path);
  }
});

test('serves nothing outside its folder, and no folder, pipe or untyped file', async () => {
  const turnedAway = [
    '/../secret.html',
    '/%2e%2e/secret.html',
    '/..%2fsecret.html',
    '/sub/..%2f..%2fsecret.html',
    '/outside.html',
    '/elsewhere/secret.html',
    '/notes',
    '/sub/',
    '/sub',
    '/pipe.js',
    '/missing.js',
  ];
  for (const path of turnedAway) {
    const got = await fetchRaw(path);
    assert.equal(got.status, 404, path);
    assert.doesNotMatch(got.body, /secret/, path);
  }
});

test('answers a bad request with 400 and goes on serving', async () => {
  for (const path of ['/%', '/%zz.html', '/%E0%A4%A.js', '/%00.html']) {
    assert.equal((await fetchRaw(path)).status, 400, path);
  }
  assert.equal((await fetchRaw('/', 'POST')).status, 405);
  assert.equal((await fetchRaw('/')).status, 200);
});

// The server's command line: its exit code and what it says on stderr.
function runScript(args) {
  return new Promise((resolve) => {
    const child = spawn(process.execPath, [script, ...args]);
    let stderr = '';
    child.stderr.on('data', (chunk) => (stderr += chunk));
    const timer = setTimeout(() => child.kill('SIGKILL'), 10000);
    child.on('exit', (code) => {
      clearTimeout(timer);
      resolve({ code, stderr });
    });
  });
}

test('cannot start: says why in one line', async () => {
  const busy = await runScript([root, String(port)]);
  assert.equal(busy.code, 1);
  assert.match(busy.stderr, /^serve-web: port \d+ is in use already; .*make serve PORT=8080\n$/);

  const badPort = await runScript([root, '80x']);
  assert.equal(badPort.code, 2);
  assert.match(badPort.stderr, /^serve-web: the port must be a number from 0 to 65535, not '80x'\n$/);

  const noFolder = await runScript([join(scratch, 'missing'), '0']);
  assert.equal(noFolder.code, 1);
  assert.match(noFolder.stderr, /^serve-web: .*missing is not there: build it first with make web\n$/);
});
