// The page's WebGL 2 context, made as soon as threadlock.js has sent for the .wasm and the
// .data, while they are on their way and the .wasm compiles: making it is the slowest step of
// the page's start (a multisampled drawing buffer of the phone's screen, 100 ms and more on a
// software renderer), and nothing else waits for it. The game's driver (WebDriver.cpp) asks
// the canvas for its WebGL 2 context and is handed this one, at the size it would have set
// (the canvas's laid-out size at the device's pixel ratio), so its buffers are made once. The
// attributes are the ones the driver asks for; a browser without WebGL 2 gets null here and
// says so when the driver asks again.
(function () {
    if (typeof window !== 'object' || !Module.canvas) return;
    setTimeout(() => {
        const canvas = Module.canvas;
        const box = canvas.getBoundingClientRect();
        const ratio = window.devicePixelRatio || 1;
        canvas.width = Math.max(1, Math.round(Math.max(box.width, 1) * ratio));
        canvas.height = Math.max(1, Math.round(Math.max(box.height, 1) * ratio));
        try {
            canvas.getContext('webgl2', {
                alpha: true, depth: true, stencil: false, antialias: true,
                premultipliedAlpha: true, preserveDrawingBuffer: false,
                powerPreference: 'default', failIfMajorPerformanceCaveat: false,
            });
        } catch (e) {
            // The driver asks again and reports what the browser says.
        }
    }, 0);
})();
