# Reads an HTML report as XML (so it must be well-formed) and prints what the tests check:
# "figure NAME TEXT" for every cell marked data-figure, "bars CHART-ID COUNT", "labels CHART-ID
# LABEL..." and "ticks CHART-ID TICK..." for every chart, "text ID TEXT" for the title, period,
# filter, creation and note lines, "summary SECTION-ID CELL..." for every row of a summary
# table and "call CELL..." for every row of the call table. Fails on a parse error.
import sys
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"
root = ET.parse(sys.argv[1]).getroot()


def texts(element, css):
    return ["".join(t.itertext()) for t in element.iter(SVG + "text") if t.get("class") == css]


for element in root.iter():
    figure = element.get("data-figure")
    if figure is not None:
        print("figure", figure, "".join(element.itertext()), sep="\t")
    if element.tag == SVG + "svg":
        bars = [r for r in element.iter(SVG + "rect") if r.get("class") == "bar"]
        print("bars", element.get("id"), len(bars), sep="\t")
        print("labels", element.get("id"), *texts(element, "label"), sep="\t")
        print("ticks", element.get("id"), *texts(element, "tick"), sep="\t")
    if element.get("id") in ("period", "filter", "created", "calls-limited", "unit-overflows"):
        print("text", element.get("id"), "".join(element.itertext()), sep="\t")
    if element.tag == "section":
        for table in element.iter("table"):
            if table.get("class") == "summary":
                for row in table.find("tbody"):
                    print("summary", element.get("id"),
                          *["".join(cell.itertext()) for cell in row], sep="\t")
title = root.find("head/title")
print("text", "title", title.text, sep="\t")
calls = root.find(".//table[@class='calls']/tbody")
print("rows", "calls", len(list(calls)), sep="\t")
for row in calls:
    print("call", *["".join(cell.itertext()) for cell in row], sep="\t")
