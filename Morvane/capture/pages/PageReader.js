// The body of an async function run in the program's isolated world: reads the page's outline,
// registers each section's element in `globalThis.sceneNodes` under its label and answers the
// outline as JSON text.

const graphemes = new Intl.Segmenter("en", { granularity: "grapheme" });

// The first `limit` UTF-16 units, less the grapheme they would cut through (an emoji's surrogate pair
// cut in half would make the answer unreadable JSON).
const cut = (text, limit) => {
    if (text.length <= limit)
        return text;
    let end = 0;
    for (const { index, segment } of graphemes.segment(text)) {
        if (index + segment.length > limit)
            break;
        end = index + segment.length;
    }
    return text.slice(0, end);
};

const clean = (text, limit) =>
    cut(String(text ?? "")
            .replace(/\s+/g, " ")
            .trim()
            .replace(/(?:https?:\/\/|www\.)\S+|\S+@\S+|[A-Za-z0-9_=-]{32,}/gi, "…"),
        limit);

const ROLES = [
    ["heading", "h1,h2,h3,h4,[role=heading]", 12],
    ["visual", "main img[alt],section img[alt],figure img[alt],video[aria-label],[role=img][aria-label]", 6],
    ["action", "button,a[href],[role=button]", 6],
    ["text", "main p,article p,header p,section p", 4],
];
const EXCLUDED = "form,footer,nav,[hidden],[aria-hidden=true],[contenteditable],textarea,[role=dialog],[role=textbox]";
const UNWANTED_STARTS = ["skip to", "cookie", "privacy policy", "accept all"];
const UNWANTED_LABELS = ["sign in", "log in"];

// The engine may predate Element.checkVisibility; the same test from the computed style.
const isVisible = (element) => {
    if (typeof element.checkVisibility === "function")
        return element.checkVisibility({ checkOpacity: true, checkVisibilityCSS: true });
    for (let node = element; node; node = node.parentElement) {
        const style = getComputedStyle(node);
        if (style.display === "none" || Number(style.opacity) === 0)
            return false;
    }
    return getComputedStyle(element).visibility === "visible";
};

const labelOf = (role, element) =>
    role === "visual"
        ? clean(element.getAttribute("alt") || element.getAttribute("aria-label"), 100)
        : clean(element.innerText, 100);

const unwanted = (label) => {
    const lower = label.toLowerCase();
    return UNWANTED_STARTS.some((start) => lower.startsWith(start)) || UNWANTED_LABELS.includes(lower);
};

const nodes = new Map();
const sections = [];
const scrollY = window.scrollY;
const viewWidth = window.innerWidth;

for (const [role, selector, cap] of ROLES) {
    let kept = 0;
    for (const element of Array.from(document.querySelectorAll(selector)).slice(0, 200)) {
        if (kept >= cap)
            break;
        if (element.closest(EXCLUDED))
            continue;
        const r = element.getBoundingClientRect();
        if (r.width < 5 || r.height < 6 || r.right <= 0 || r.left >= viewWidth || r.bottom + scrollY <= 0)
            continue;
        if (role === "visual" && (r.width < 165 || r.height < 95))
            continue;
        if (!isVisible(element))
            continue;
        const label = labelOf(role, element);
        if (label.length < 2 || nodes.has(label) || unwanted(label))
            continue;
        nodes.set(label, element);
        sections.push({ index: sections.length, label: label, role: role, top: Math.max(0, Math.round(r.top + scrollY)) });
        kept += 1;
    }
}

globalThis.sceneNodes = nodes;
const description = document.querySelector("meta[name=description],meta[property='og:description']");
return JSON.stringify({
    title: clean(document.title, 120),
    summary: clean(description ? description.getAttribute("content") : "", 340),
    sections: sections,
});
