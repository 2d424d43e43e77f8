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
    const argumentsOf = (id) =>
        ready.then((bridge) => new Promise((resolve) => bridge.takeArguments(id, documentId, resolve)));
    const describe = (x) => (x instanceof Error ? x.name + ": " + x.message : String(x));

    // Calls that run in this world.
    globalThis.__kestravaCalls = {
        call(id, run) {
            argumentsOf(id)
                .then((text) => run(JSON.parse(text)))
                .then((value) => JSON.stringify({ id: id, value: value === undefined ? null : value }))
                .catch((x) => JSON.stringify({ id: id, error: describe(x) }))
                .then((text) => ready.then((bridge) => bridge.finish(id, text)));
        },
    };

    // Calls that run in the page's world ask for their arguments and answer through events.
    document.addEventListener("kestrava-call-wanted", (event) => {
        const id = Number(event.detail);
        event.preventDefault();
        argumentsOf(id).then((text) => {
            const detail = JSON.stringify({ id: id, arguments: JSON.parse(text) });
            document.dispatchEvent(new CustomEvent("kestrava-call-arguments", { detail: detail }));
        });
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
