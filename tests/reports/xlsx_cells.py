# Reads a workbook with openpyxl and prints, per sheet, "sheet NAME", every cell that holds a
# value as "cell REF TYPE NUMBER-FORMAT VALUE" (TYPE: str, int, float, datetime), the frozen
# pane, the autofilter, the column widths and the charts (type, the references of their values
# and of their categories).
import sys
import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
for sheet in book.worksheets:
    print("sheet", sheet.title, sep="\t")
    print("freeze", sheet.freeze_panes, sep="\t")
    print("filter", sheet.auto_filter.ref, sep="\t")
    for letter, dim in sorted(sheet.column_dimensions.items()):
        print("width", letter, dim.width, sep="\t")
    for row in sheet.iter_rows():
        for c in row:
            if c.value is not None:
                print("cell", c.coordinate, type(c.value).__name__, c.number_format, c.value,
                      sep="\t")
    for chart in sheet._charts:
        for s in chart.series:
            categories = s.cat.numRef or s.cat.strRef
            print("chart", chart.tagname, s.val.numRef.f, categories.f, sep="\t")
