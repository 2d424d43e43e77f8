// Isolated world: carries page-script calls between the program and the document.
(function () {
    "use strict";
    if (globalThis.__kestravaCalls || typeof QWebChannel === "undefined" || !globalThis.qt)
        return;
    const documentId = Array.from(crypto.getRandomValues(new Uint32Array(4)), (n) => n.toString(16)).join("-");
    let connect;
    const ready = new Promise((resolve) => { connect = resolve; });
    new QWebChannel(qt.webChannelTransport, (channel) => {
        const bridge = channel.objects.bridge;
        bridge.hello(documentId);
        connect(bridge);
    });
    const describe = (x) => (x instanceof Error ? x.name + ": " + x.message : String(x));

    // The keys of the page-world calls about to ask for their arguments, by call id.
    const expected = new Map();

    // Calls that run in this world; their arguments never leave it.
    globalThis.__kestravaCalls = {
        expect(id, key) {
            expected.set(id, key);
        },
        call(id, run) {
            ready.then((bridge) => bridge.takeArguments(id, documentId, (text) => {
                if (!text)
                    return;
                Promise.resolve(text)
                    .then((t) => run(JSON.parse(t)))
                    .then((value) => JSON.stringify({ id: id, value: value === undefined ? null : value }))
                    .catch((x) => JSON.stringify({ id: id, error: describe(x) }))
                    .then((reply) => bridge.finish(id, reply));
            }));
        },
    };

    // Calls that run in the page's world ask for their arguments with their id and key, and answer through
    // events. The page can fire the request too: one without the expected key is ignored here, and each call's
    // arguments are given once.
    document.addEventListener("kestrava-call-wanted", (event) => {
        const wanted = /^([0-9]{1,15}) ([0-9a-f]{32})$/.exec(String(event.detail));
        if (!wanted)
            return;
        const id = Number(wanted[1]);
        if (expected.get(id) !== wanted[2])
            return;
        expected.delete(id);
        event.preventDefault();
        ready.then((bridge) => bridge.takePageArguments(id, wanted[2], documentId, (text) => {
            if (!text)
                return;
            const detail = JSON.stringify({ id: id, arguments: JSON.parse(text) });
            document.dispatchEvent(new CustomEvent("kestrava-call-arguments", { detail: detail }));
        }));
    });
    document.addEventListener("kestrava-call-result", (event) => {
        const text = String(event.detail);
        let id;
        try {
            id = JSON.parse(text).id;
        } catch (x) {
            return;
        }
        if (typeof id === "number")
            ready.then((bridge) => bridge.finishPageCall(id, text));
    });
})();
