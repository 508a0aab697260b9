# Reads a PDF that Chromium printed (tagged, its streams deflated) and prints, per page,
# "page N WIDTH HEIGHT" (points) and for each heading of level 2 on it "heading N TOP BOTTOM
# BELOW": its extent from the top of the page and how far the content that begins below it
# reaches on that page, in points (0: the heading stands alone at the foot of the page).
import re
import sys
import zlib

data = open(sys.argv[1], "rb").read()
objects = {int(m.group(1)): m.group(2)
           for m in re.finditer(rb"(\d+) 0 obj\s*(.*?)endobj", data, re.S)}


def stream(body):
    start = body.index(b"stream") + len(b"stream")
    raw = body[start:body.rindex(b"endstream")].lstrip(b"\r\n")
    return zlib.decompress(raw) if b"/FlateDecode" in body[:start] else raw


def refs(text):
    return [int(r) for r in re.findall(rb"(\d+) 0 R", text)]


def multiply(a, b):
    return [a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3],
            a[2] * b[0] + a[3] * b[2], a[2] * b[1] + a[3] * b[3],
            a[4] * b[0] + a[5] * b[2] + b[4], a[4] * b[1] + a[5] * b[3] + b[5]]


def page_objects():
    root = next(n for n, b in objects.items()
                if re.search(rb"/Type /Pages", b) and b"/Parent" not in b)
    def walk(number):
        body = objects[number]
        if re.search(rb"/Type /Pages", body):
            for kid in refs(re.search(rb"/Kids \[([^\]]*)\]", body).group(1)):
                yield from walk(kid)
        else:
            yield number
    return list(walk(root))


# The marked-content ids of every heading, by page object: the structure elements /S /H2 and
# everything below them.
def heading_ids():
    headings = {}
    def collect(number, page, into):
        body = objects[number]
        own = re.search(rb"/Pg (\d+) 0 R", body)
        page = int(own.group(1)) if own else page
        kids = re.search(rb"/K (\[[^\]]*\]|\d+ 0 R|\d+)", body)
        if not kids:
            return
        text = kids.group(1)
        for token in re.findall(rb"\d+ 0 R|\d+", text):
            if token.endswith(b"R"):
                collect(int(token.split()[0]), page, into)
            else:
                into.add((page, int(token)))
    for number, body in objects.items():
        if re.search(rb"/S /H2\b", body):
            ids = set()
            collect(number, None, ids)
            headings[number] = ids
    return headings


TOKEN = re.compile(rb"/[^\s/\[\]<>()]+|<<|>>|<[0-9A-Fa-f\s]*>|\((?:\\.|[^\\)])*\)|\[|\]|[^\s/\[\]<>()]+")


# The vertical extent (points from the top) of every marked-content id on a page.
def extents(page_number, height):
    page = objects[page_number]
    contents = re.search(rb"/Contents (\[[^\]]*\]|\d+ 0 R)", page).group(1)
    content = b"".join(stream(objects[r]) for r in refs(contents))
    ctm, stack, operands, marks, found, path = [1, 0, 0, 1, 0, 0], [], [], [], {}, []

    def mark(points):
        if not marks or marks[-1] is None:
            return
        for x, y in points:
            top = height - (ctm[1] * x + ctm[3] * y + ctm[5])
            lo, hi = found.get(marks[-1], (top, top))
            found[marks[-1]] = (min(lo, top), max(hi, top))

    for token in TOKEN.findall(content):
        if token == b"q":
            stack.append(ctm)
        elif token == b"Q":
            ctm = stack.pop()
        elif token == b"cm":
            ctm = multiply([float(v) for v in operands[-6:]], ctm)
        elif token == b"BDC":
            mcid = operands.index(b"/MCID") if b"/MCID" in operands else -1
            marks.append(int(operands[mcid + 1]) if mcid >= 0 else None)
        elif token == b"BMC":
            marks.append(None)
        elif token == b"EMC":
            marks.pop()
        elif token == b"re":  # counts when it is painted, not when it clips
            x, y, w, h = (float(v) for v in operands[-4:])
            path += [(x, y), (x, y + h)]
        elif token in (b"m", b"l"):
            path.append(tuple(float(v) for v in operands[-2:]))
        elif token in (b"f", b"F", b"f*", b"S", b"s", b"B", b"B*", b"b", b"b*"):
            mark(path)
            path = []
        elif token == b"n":
            path = []
        elif token == b"Tm":
            m = [float(v) for v in operands[-6:]]
            mark([(m[4], m[5])])
        if token[:1].isalpha() and token not in (b"true", b"false", b"null"):
            operands = []
        else:
            operands.append(token)
    return found


headings = heading_ids()
for number, page in enumerate(page_objects(), 1):
    box = [float(v) for v in re.search(rb"/MediaBox \[([^\]]*)\]", objects[page]).group(1).split()]
    print("page", number, round(box[2]), round(box[3]), sep="\t")
    found = extents(page, box[3])
    heading_marks = set()
    for ids in headings.values():
        heading_marks |= {mcid for pg, mcid in ids if pg == page}
    for ids in headings.values():
        own = [found[mcid] for pg, mcid in ids if pg == page and mcid in found]
        if not own:
            continue
        top, bottom = min(lo for lo, _ in own), max(hi for _, hi in own)
        below = [hi for mcid, (lo, hi) in found.items() if mcid not in heading_marks and lo > bottom]
        print("heading", number, round(top), round(bottom), round(max(below, default=bottom) - bottom),
              sep="\t")
