// The TeX typesetter that the TeX renderer runs in its script engine: TeX in, SVG text out.
// Bundled by the build (see CMakeLists.txt here) into one script; never committed in bundled form.
//
// texToSvg(tex) typesets in display style and returns the <svg> element as text, glyphs as plain
// paths (no font cache) so that each picture stands alone. A TeX error is thrown as an Error whose
// message is the typesetter's.
import { mathjax } from 'mathjax-full/js/mathjax.js';
import { TeX } from 'mathjax-full/js/input/tex.js';
import { SVG } from 'mathjax-full/js/output/svg.js';
import { liteAdaptor } from 'mathjax-full/js/adaptors/liteAdaptor.js';
import { RegisterHTMLHandler } from 'mathjax-full/js/handlers/html.js';
import 'mathjax-full/js/input/tex/base/BaseConfiguration.js';
import 'mathjax-full/js/input/tex/ams/AmsConfiguration.js';
import 'mathjax-full/js/input/tex/newcommand/NewcommandConfiguration.js';
import 'mathjax-full/js/input/tex/noundefined/NoUndefinedConfiguration.js';
import 'mathjax-full/js/input/tex/mhchem/MhchemConfiguration.js';
import 'mathjax-full/js/input/tex/color/ColorConfiguration.js';
import 'mathjax-full/js/input/tex/boldsymbol/BoldsymbolConfiguration.js';
import 'mathjax-full/js/input/tex/textmacros/TextMacrosConfiguration.js';

const adaptor = liteAdaptor();
RegisterHTMLHandler(adaptor);

const tex = new TeX({
    packages: ['base', 'ams', 'newcommand', 'noundefined', 'mhchem', 'color', 'boldsymbol', 'textmacros'],
    // The typesetter would draw an error box; the renderer shows the message as text instead.
    formatError(jax, error) {
        throw new Error(error.message);
    },
});
const svg = new SVG({ fontCache: 'none' });
const html = mathjax.document('', { InputJax: tex, OutputJax: svg });

globalThis.texToSvg = function (source) {
    const node = html.convert(String(source), { display: true, em: 16, ex: 8, containerWidth: 1280 });
    return adaptor.innerHTML(node);
};
