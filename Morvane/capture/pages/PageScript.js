// Installed at document start in the main frame: the automation object `window.__demo`.
(function () {
    "use strict";
    if (window.__demo)
        return;

    // The page's scripts run after this one; keep the functions the operations rely on.
    const computedStyle = window.getComputedStyle.bind(window);
    const every = window.setInterval.bind(window);
    const stopEvery = window.clearInterval.bind(window);

    const SELECTOR = [
        "a", "button", "input", "textarea", "select", "summary", "[role=button]", "[role=link]",
        "[role=tab]", "[role=menuitem]", "[role=checkbox]", "[role=switch]", "[onclick]",
        "[contenteditable=\"\"]", "[contenteditable=true]",
    ].join(",");

    const clean = (text) => (text == null ? "" : String(text)).replace(/\s+/g, " ").trim();

    const graphemes = typeof Intl === "object" && typeof Intl.Segmenter === "function"
        ? new Intl.Segmenter("en", { granularity: "grapheme" })
        : null;

    // The first `limit` UTF-16 units, less the grapheme they would cut through (half an emoji's surrogate pair
    // makes the answer unreadable JSON); without a segmenter, at least never half a pair.
    const cut = (text, limit) => {
        if (text.length <= limit)
            return text;
        if (!graphemes) {
            const last = text.charCodeAt(limit - 1);
            return text.slice(0, last >= 0xd800 && last <= 0xdbff ? limit - 1 : limit);
        }
        let end = 0;
        for (const { index, segment } of graphemes.segment(text)) {
            if (index + segment.length > limit)
                break;
            end = index + segment.length;
        }
        return text.slice(0, end);
    };

    const rectOf = (element) => {
        const r = element.getBoundingClientRect();
        return { x: r.x, y: r.y, width: r.width, height: r.height };
    };

    const isVisible = (element) => {
        const r = element.getBoundingClientRect();
        if (!(r.width > 0 && r.height > 0))
            return false;
        const style = computedStyle(element);
        return style.visibility !== "hidden" && style.display !== "none";
    };

    const elementText = (element) => {
        let text = clean(element.innerText);
        if (!text)
            text = clean(element.value);
        return cut(text, 80);
    };

    const namesOf = (element) => {
        const names = [
            elementText(element),
            element.getAttribute("aria-label"),
            element.getAttribute("placeholder"),
            element.getAttribute("title"),
            element.getAttribute("name"),
            element.id,
        ];
        if (element.labels) {
            for (const label of element.labels)
                names.push(elementText(label));
        }
        return names.filter((name) => name).map((name) => String(name).toLowerCase());
    };

    const isField = (element) => {
        const tag = element.tagName.toLowerCase();
        return tag === "input" || tag === "textarea" || tag === "select" || element.isContentEditable;
    };

    const find = (target) => {
        try {
            const first = document.querySelector(target);
            if (first && isVisible(first))
                return first;
        } catch (notASelector) {
            // Not a selector: look it up as a label.
        }
        if (target === ":focus") {
            for (const field of document.querySelectorAll("input, textarea")) {
                if (field.tagName.toLowerCase() === "input" && field.type === "hidden")
                    continue;
                if (isVisible(field))
                    return field;
            }
            return null;
        }
        const wanted = clean(target).replace(/:focus$/i, "").trim().toLowerCase();
        if (!wanted)
            return null;
        const candidates = Array.from(document.querySelectorAll(SELECTOR)).filter(isVisible);
        const exact = candidates.find((element) => namesOf(element).some((name) => name === wanted));
        if (exact)
            return exact;
        const partial = candidates.find((element) => namesOf(element).some((name) => name.includes(wanted)));
        if (partial)
            return partial;
        if (!document.body)
            return null;
        const loose = [];
        for (const element of document.body.querySelectorAll("*")) {
            if (!isVisible(element))
                continue;
            const id = (element.id || "").replace(/[-_]/g, " ").toLowerCase();
            const ariaLabel = (element.getAttribute("aria-label") || "").toLowerCase();
            if (elementText(element).toLowerCase().includes(wanted) || (id && id === wanted)
                || ariaLabel.includes(wanted))
                loose.push({ element: element, length: clean(element.innerText).length });
        }
        loose.sort((a, b) => a.length - b.length);
        return loose.length > 0 ? loose[0].element : null;
    };

    // Waits until the scroll position has held for three samples, or about 1.2 seconds.
    const settle = () => new Promise((resolve) => {
        let last = [window.scrollX, window.scrollY];
        let same = 0;
        let samples = 0;
        const timer = every(() => {
            samples += 1;
            const now = [window.scrollX, window.scrollY];
            same = now[0] === last[0] && now[1] === last[1] ? same + 1 : 0;
            last = now;
            if (same >= 3 || samples > 30) {
                stopEvery(timer);
                resolve();
            }
        }, 40);
    });

    const fire = (element, type) => {
        const r = element.getBoundingClientRect();
        const init = {
            bubbles: true,
            cancelable: true,
            view: window,
            clientX: r.left + r.width / 2,
            clientY: r.top + r.height / 2,
        };
        element.dispatchEvent(type.startsWith("pointer") ? new PointerEvent(type, init) : new MouseEvent(type, init));
    };

    const demo = {
        current: null,

        snapshot() {
            return Array.from(document.querySelectorAll(SELECTOR)).slice(0, 150).map((element, index) => ({
                id: "e" + index,
                tag: element.tagName.toLowerCase(),
                text: isField(element) ? "" : cut(clean(element.innerText), 80),
                ariaLabel: cut(element.getAttribute("aria-label") || "", 80),
                placeholder: cut(element.getAttribute("placeholder") || "", 80),
                rect: rectOf(element),
            }));
        },

        async locate(target) {
            const element = find(String(target == null ? "" : target));
            if (!element)
                return null;
            demo.current = element;
            const r = element.getBoundingClientRect();
            if (r.top < 8 || r.left < 0 || r.bottom > window.innerHeight - 8 || r.right > window.innerWidth) {
                element.scrollIntoView({ behavior: "smooth", block: "center", inline: "center" });
                await settle();
            }
            return rectOf(element);
        },

        hover() {
            const element = demo.current;
            if (!element)
                return false;
            for (const type of ["pointerover", "mouseover", "mouseenter", "pointermove", "mousemove"])
                fire(element, type);
            return true;
        },

        click() {
            const element = demo.current;
            if (!element)
                return false;
            fire(element, "pointerdown");
            fire(element, "mousedown");
            if (typeof element.focus === "function")
                element.focus();
            fire(element, "pointerup");
            fire(element, "mouseup");
            element.click();
            return true;
        },

        typeChar(ch) {
            const element = document.activeElement;
            if (!element || element === document.body)
                return false;
            const text = String(ch);
            if (document.execCommand("insertText", false, text))
                return true;
            const kind = element instanceof HTMLTextAreaElement ? HTMLTextAreaElement : HTMLInputElement;
            const property = Object.getOwnPropertyDescriptor(kind.prototype, "value");
            if (!property || !property.set || !("value" in element))
                return false;
            try {
                property.set.call(element, element.value + text);
            } catch (notThatKind) {
                return false;
            }
            element.dispatchEvent(new InputEvent("input", { bubbles: true, data: text, inputType: "insertText" }));
            return true;
        },

        scrollBy(dy) {
            window.scrollBy({ top: Number(dy), behavior: "smooth" });
            return true;
        },
    };

    window.__demo = demo;
})();
