# Reads a CSV report with Python's csv module (UTF-8 with its byte-order mark, ";" between the
# fields) and prints each row as its fields joined by a TAB, with "|" marking field ends so that
# line ends inside fields stay visible.
import csv
import sys

with open(sys.argv[1], newline="", encoding="utf-8-sig") as f:
    for row in csv.reader(f, delimiter=";"):
        print("|".join(field.replace("\r\n", "\\r\\n") for field in row))
