// Serves the browser build on 127.0.0.1 only: the regular files of one
// folder, no listing, nothing outside it (a symbolic link that leads out is
// not followed).
//   node tools/serve-web.mjs [DIR] [PORT]     (PORT 0 picks a free one)
import { constants } from 'node:fs';
import { open, realpath } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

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
  if (real === null || type === undefined) {
    answer(response, 404);
    return;
  }
  let handle;
  try {
    // Not blocking, so that a named pipe is turned away, not waited on.
    handle = await open(real, constants.O_RDONLY | constants.O_NOFOLLOW | constants.O_NONBLOCK);
  } catch {
    answer(response, 404);
    return;
  }
  try {
    // Folders, pipes and devices are not served.
    if (!(await handle.stat()).isFile()) {
      answer(response, 404);
      return;
    }
    const body = await handle.readFile();
    response.writeHead(200, {
      'Content-Type': type,
      'Content-Length': body.length,
      'Cache-Control': 'no-cache',
      'X-Content-Type-Options': 'nosniff',
    });
    response.end(request.method === 'HEAD' ? undefined : body);
  } finally {
    await handle.close();
  }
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
  const folder = process.argv[2] ?? 'build-web';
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
