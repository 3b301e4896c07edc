// Starts web/serve.py on a free loopback port for the browser test and bench/run --web:
// resolves to { base: 'http://127.0.0.1:PORT/', stop() } once it answers.
'use strict';
const net = require('net');
const path = require('path');
const { spawn } = require('child_process');

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.on('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const port = s.address().port;
      s.close(() => resolve(port));
    });
  });
}

function answers(port) {
  return new Promise(resolve => {
    const socket = net.connect(port, '127.0.0.1', () => { socket.end(); resolve(true); });
    socket.on('error', () => resolve(false));
  });
}

async function serveOnFreePort(buildDir) {
  const port = await freePort();
  const child = spawn('python3', [path.join(__dirname, 'serve.py'), buildDir, String(port)],
                      { stdio: 'ignore' });
  for (let i = 0; i < 100; i++) {
    if (await answers(port)) return { base: 'http://127.0.0.1:' + port + '/', stop: () => child.kill() };
    await new Promise(r => setTimeout(r, 100));
  }
  child.kill();
  throw new Error('web/serve.py did not start');
}

module.exports = { serveOnFreePort };
