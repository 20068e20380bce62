// The bare page's one script beside its code (no inline script: the page runs under the same
// host policy as the game's).
var Module = {canvas: document.getElementById("canvas")};
document.getElementById("canvas").addEventListener("contextmenu", function(e) { e.preventDefault(); });
