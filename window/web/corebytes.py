"""Writes the core's WebAssembly as a script, for a page opened from disk, which may fetch
nothing: corebytes.py core.wasm core-bytes.js"""
import base64
import sys

with open(sys.argv[1], 'rb') as wasm, open(sys.argv[2], 'w', encoding='ascii') as script:
    script.write(f"var MakimakinCoreBytes = '{base64.b64encode(wasm.read()).decode()}';\n")
