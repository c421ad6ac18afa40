#!/usr/bin/env node
// Serves a folder (default build-web/) over HTTP on 127.0.0.1, for ./run.sh --web and the browser
// tests. Usage: serve-web.js [DIR] [PORT]; PORT 0 picks a free one. Prints one line when it listens.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

// Starts the server; resolves with it once it listens.
function serve(root, port) {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://localhost');
    let file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
    if (!file.startsWith(path.resolve(root))) { response.writeHead(403).end(); return; }
    if (file.endsWith(path.sep)) file = path.join(file, 'index.html');
    fs.readFile(file, (error, body) => {
      if (error) { response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n'); return; }
      const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
      // Compressed as a web server would, so the download is what a phone would get.
      if (/\bgzip\b/.test(request.headers['accept-encoding'] || '') && path.extname(file) !== '.png') {
        body = zlib.gzipSync(body, { level: 6 });
        headers['Content-Encoding'] = 'gzip';
      }
      headers['Content-Length'] = body.length;
      response.writeHead(200, headers).end(body);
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
    console.error(`varnik: cannot serve on 127.0.0.1:${port}: ${error.code === 'EADDRINUSE' ? 'the port is in use' : error.message}`);
    process.exit(1);
  });
}
