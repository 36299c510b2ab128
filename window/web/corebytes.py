"""Writes a WebAssembly module as a script, for a page opened from disk, which may fetch
nothing: corebytes.py core.wasm core-bytes.js [VARIABLE]"""
import base64
import sys

variable = sys.argv[3] if len(sys.argv) > 3 else "MakimakinCoreBytes"
with open(sys.argv[1], 'rb') as wasm, open(sys.argv[2], 'w', encoding='ascii') as script:
    script.write(f"var {variable} = '{base64.b64encode(wasm.read()).decode()}';\n")
