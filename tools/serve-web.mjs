// Serves the browser build's site on 127.0.0.1 only: the regular files of one
// folder, no listing, nothing outside it (a symbolic link that leads out is
// not followed). A file named for a digest of its contents may be kept for
// good; the others are checked each time, by their ETag. Where the folder
// holds a file's brotli (.br) or gzip (.gz) form and the browser takes it,
// that is sent.
//   node tools/serve-web.mjs [DIR] [PORT]     (DIR: build-web/site; PORT 0 picks a free one)
import { createHash } from 'node:crypto';
import { constants } from 'node:fs';
import { open, realpath } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

import { kDigestName } from './make-site.mjs';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/vnd.microsoft.icon',
  '.txt': 'text/plain; charset=utf-8',
};

function answer(response, status, headers = {}) {
  response.writeHead(status, { 'Content-Length': 0, ...headers }).end();
}

// The path a request names, decoded, or null when it cannot be read.
function requestPath(url) {
  try {
    const path = decodeURIComponent(new URL(url, 'http://127.0.0.1').pathname);
    return path.includes('\0') ? null : path;
  } catch {
    return null;
  }
}

// The file a path names: its name, and its real path when that lies inside
// the real root (null for a name outside it, or a link that leads out).
async function fileInside(root, path) {
  const named = resolve(join(root, path.endsWith('/') ? path + 'index.html' : path));
  if (!named.startsWith(root + sep)) return { named, real: null };
  try {
    const real = await realpath(named);
    return { named, real: real.startsWith(root + sep) ? real : null };
  } catch {
    return { named, real: null };
  }
}

// The regular file a real path names, read whole; null when there is none.
async function readRegular(real) {
  let handle;
  try {
    // Not blocking, so that a named pipe is turned away, not waited on.
    handle = await open(real, constants.O_RDONLY | constants.O_NOFOLLOW | constants.O_NONBLOCK);
  } catch {
    return null;
  }
  try {
    // Folders, pipes and devices are not served.
    const stat = await handle.stat();
    return stat.isFile() ? { body: await handle.readFile(), modified: stat.mtime } : null;
  } finally {
    await handle.close();
  }
}

const kEncodings = [['br', '.br'], ['gzip', '.gz']];

// The codings an Accept-Encoding header takes (q=0 refuses one).
function acceptedCodings(header) {
  const taken = new Set();
  for (const part of (header ?? '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) taken.add(name);
  }
  return taken;
}

// The form of the file to send: the first coding the browser takes that the
// folder holds, else the file itself; and whether there are other forms.
async function representation(root, path, file, acceptEncoding) {
  const taken = acceptedCodings(acceptEncoding);
  let varies = false;
  for (const [coding, suffix] of kEncodings) {
    const { real } = await fileInside(root, path + suffix);
    if (real === null) continue;
    varies = true;
    if (!taken.has(coding) && !taken.has('*')) continue;
    const encoded = await readRegular(real);
    if (encoded) return { ...encoded, coding, varies };
  }
  return { ...file, coding: null, varies };
}

async function serve(root, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    answer(response, 405, { Allow: 'GET, HEAD' });
    return;
  }
  const path = requestPath(request.url);
  if (path === null) {
    answer(response, 400);
    return;
  }
  const { named, real } = await fileInside(root, path);
  const type = kTypes[extname(named)];
  const file = real === null || type === undefined ? null : await readRegular(real);
  if (file === null) {
    answer(response, 404);
    return;
  }
  const sent = await representation(root, path.endsWith('/') ? path + 'index.html' : path, file,
                                    request.headers['accept-encoding']);
  const digest = createHash('sha256').update(file.body).digest('hex').slice(0, 20);
  const headers = {
    'Content-Type': type,
    'Cache-Control': kDigestName.test(named) ? 'public, max-age=31536000, immutable' : 'no-cache',
    ETag: `"${digest}${sent.coding ? '-' + sent.coding : ''}"`,
    'Last-Modified': file.modified.toUTCString(),
    'X-Content-Type-Options': 'nosniff',
    ...(sent.varies ? { Vary: 'Accept-Encoding' } : {}),
  };
  const known = request.headers['if-none-match'];
  if (known && known.split(',').map((tag) => tag.trim().replace(/^W\//, '')).includes(headers.ETag)) {
    response.writeHead(304, headers).end();
    return;
  }
  if (sent.coding) headers['Content-Encoding'] = sent.coding;
  response.writeHead(200, { ...headers, 'Content-Length': sent.body.length });
  response.end(request.method === 'HEAD' ? undefined : sent.body);
}

// Resolves to the server and its address once it listens.
export async function serveFolder(folder, port = 0) {
  const root = await realpath(resolve(folder));
  const server = createServer((request, response) => {
    serve(root, request, response).catch(() => {
      if (!response.headersSent) answer(response, 500);
      else response.destroy();
    });
  });
  return new Promise((resolveListening, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      server.off('error', reject);
      resolveListening({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

// One line for each way the server cannot start.
function startProblem(error, folder, port) {
  if (error.code === 'ENOENT' || error.code === 'ENOTDIR') {
    return `${folder} is not there: build it first with make web`;
  }
  if (error.code === 'EADDRINUSE') {
    const other = port === 8080 ? 8081 : 8080;
    return `port ${port} is in use already; choose another, as in: make serve PORT=${other}`;
  }
  if (error.code === 'EACCES') {
    return `port ${port} needs privileges; choose one above 1023, as in: make serve PORT=8080`;
  }
  return `cannot serve ${folder} on port ${port}: ${error.message}`;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const folder = process.argv[2] ?? 'build-web/site';
  const text = process.argv[3] ?? '8000';
  const port = /^[0-9]{1,5}$/.test(text) ? Number(text) : -1;
  if (port < 0 || port > 65535) {
    console.error(`serve-web: the port must be a number from 0 to 65535, not '${text}'`);
    process.exit(2);
  }
  try {
    const { url } = await serveFolder(folder, port);
    console.log(`DRIFTBOX is served at ${url} (Ctrl+C stops the server)`);
  } catch (error) {
    console.error(`serve-web: ${startProblem(error, folder, port)}`);
    process.exit(1);
  }
}
