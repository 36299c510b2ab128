// The core in WebAssembly, as MakimakinCore(): a promise of { call(name, ...texts) }, which
// calls one of the core's C functions with UTF-8 texts and returns the text it answers.
// Over http(s) core.wasm is compiled while it streams in (from its bytes where the server
// gives it another type than application/wasm); a page opened from disk may fetch nothing,
// and takes the same bytes from core-bytes.js.
'use strict';

async function MakimakinCore() {
  const imports = { wasi_snapshot_preview1: {
    proc_exit(code) { throw new Error(`the core ended with ${code}`); },
  } };

  function FromText(base64) {
    return WebAssembly.instantiate(Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)),
      imports);
  }

  async function Instantiate() {
    if (typeof MakimakinCoreBytes === 'string')
      return FromText(MakimakinCoreBytes);
    if (location.protocol === 'file:') {
      await new Promise((resolve, reject) => {
        const script = document.createElement('script');
        script.src = 'core-bytes.js';
        script.onload = resolve;
        script.onerror = reject;
        document.head.append(script);
      });
      return FromText(MakimakinCoreBytes);
    }
    try {
      return await WebAssembly.instantiateStreaming(fetch('core.wasm'), imports);
    } catch (error) {
      // A TypeError is the server's type (or a browser that cannot stream); anything else is
      // the browser's refusal.
      if (!(error instanceof TypeError))
        throw error;
      const response = await fetch('core.wasm');
      return WebAssembly.instantiate(await response.arrayBuffer(), imports);
    }
  }

  const { exports } = (await Instantiate()).instance;
  exports._initialize();
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  return {
    call(name, ...texts) {
      const pointers = texts.map((text) => {
        const bytes = encoder.encode(`${text}\0`);
        const pointer = exports.malloc(bytes.length);
        new Uint8Array(exports.memory.buffer, pointer, bytes.length).set(bytes);
        return pointer;
      });
      const answer = exports[name](...pointers);
      pointers.forEach((pointer) => exports.free(pointer));
      const memory = new Uint8Array(exports.memory.buffer);
      return decoder.decode(memory.subarray(answer, memory.indexOf(0, answer)));
    },
  };
}

if (typeof module === 'object')
  module.exports = MakimakinCore;
