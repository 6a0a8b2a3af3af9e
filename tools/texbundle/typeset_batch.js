// Typesets formulas at build time with the bundled typesetter script (the one the program runs):
//   node typeset_batch.js <bundled tex_svg.js>  < JSON array of TeX  > JSON object TeX -> result
// A result is the SVG text the program's renderer would make, or "error:" and the typesetter's
// message when the TeX cannot be typeset.
'use strict';
const fs = require('fs');
const path = require('path');

require(path.resolve(process.argv[2]));
const texs = JSON.parse(fs.readFileSync(0, 'utf8'));
const results = {};
for (const tex of texs) {
    try {
        results[tex] = globalThis.texToSvg(tex);
    } catch (error) {
        results[tex] = 'error:' + (error && error.message ? error.message : String(error));
    }
}
process.stdout.write(JSON.stringify(results));
