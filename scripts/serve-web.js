#!/usr/bin/env node
// Serves a folder (default build-web/) over HTTP on 127.0.0.1, for ./run.sh --web, the browser
// tests and the benches. Usage: serve-web.js [DIR] [PORT]; PORT 0 picks a free one. Prints one
// line when it listens. Only files under DIR are served, symbolic links followed to where they
// lead: a request whose path leaves the folder, by dots or by a link, is refused.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.txt': 'text/plain; charset=utf-8',
};

// Whether `file` (an absolute, normalised path) is `root` or lies below it. A bare prefix test
// would let "build-web-secret" pass for "build-web".
function inside(root, file) {
  return file === root || file.startsWith(root.endsWith(path.sep) ? root : root + path.sep);
}

// The file a request path names, or an HTTP status to answer with instead.
function resolveRequest(root, rawUrl, done) {
  let wanted;
  try {
    wanted = decodeURIComponent(new URL(rawUrl, 'http://localhost').pathname);
  } catch {
    done(400);  // "/%", a broken escape
    return;
  }
  if (wanted.includes('\0')) { done(400); return; }
  if (wanted.endsWith('/')) wanted += 'index.html';
  const file = path.resolve(root, '.' + path.sep + wanted);
  if (!inside(root, file)) { done(403); return; }
  fs.realpath(file, (error, real) => {
    if (error) { done(404); return; }  // missing, or a name too long for the file system
    if (!inside(root, real)) { done(403); return; }  // a link out of the folder
    fs.stat(real, (statError, stat) => {
      if (statError || !stat.isFile()) done(404);
      else done(200, real);
    });
  });
}

// Starts the server; resolves with it once it listens.
function serve(dir, port) {
  let root;
  try {
    root = fs.realpathSync(path.resolve(dir));
  } catch {
    return Promise.reject(new Error(`there is no folder ${dir} (scripts/build-web.sh makes build-web/)`));
  }
  const server = http.createServer((request, response) => {
    resolveRequest(root, request.url, (status, file) => {
      if (status !== 200) {
        response.writeHead(status, { 'Content-Type': 'text/plain' }).end(`${http.STATUS_CODES[status].toLowerCase()}\n`);
        return;
      }
      fs.readFile(file, (error, body) => {
        if (error) { response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n'); return; }
        const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
        // Compressed as a web server would, so the download is what a phone would get.
        if (/\bgzip\b/.test(request.headers['accept-encoding'] || '') && path.extname(file) !== '.png') {
          body = zlib.gzipSync(body, { level: 6 });
          headers['Content-Encoding'] = 'gzip';
        }
        headers['Content-Length'] = body.length;
        response.writeHead(200, headers).end(request.method === 'HEAD' ? undefined : body);
      });
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

module.exports = { serve };

if (require.main === module) {
  const root = path.resolve(process.argv[2] || path.join(__dirname, '..', 'build-web'));
  const port = Number(process.argv[3] || 8080);
  serve(root, port).then(server => {
    console.log(`varnik: serving the browser build on http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
  }, error => {
    console.error(`varnik: cannot serve ${root} on 127.0.0.1:${port}: ${error.code === 'EADDRINUSE' ? 'the port is in use' : error.message}`);
    process.exit(1);
  });
}
