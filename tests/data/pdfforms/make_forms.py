#!/usr/bin/python3
# Makes the fillable PDF forms of the PDF form tests with ReportLab, the way
# offices' tools write AcroForms, and beside each form the fields it must
# give: name, page, kind, left, top, width, height (points on the page as it
# is shown, from its crop box's top left corner, turned pages turned), font,
# size, value. Run from anywhere: ./make_forms.py writes next to itself.
# Debian 12: python3-reportlab.
import os
from reportlab.lib.colors import black, white
from reportlab.lib.pagesizes import A4
from reportlab.pdfgen import canvas
from reportlab.lib.units import mm

here = os.path.dirname(os.path.abspath(__file__))
expected = []


def shown(page, crop, rotate, x, y, w, h):
    """The rectangle of a widget at x, y (bottom left), w x h on the page as shown."""
    x0, y0, x1, y1 = crop
    if rotate == 0:
        return x - x0, y1 - (y + h), w, h
    if rotate == 90:
        return y - y0, x - x0, h, w
    raise ValueError(rotate)


def text(c, page, crop, rotate, name, x, y, w, h, font, size, value, flags="", maxlen=100,
         face=None, shown_size=None):
    c.acroForm.textfield(name=name, value=value, x=x, y=y, width=w, height=h, fontName=font,
                         fontSize=size, fieldFlags=flags, maxlen=maxlen, borderWidth=1,
                         borderColor=black, fillColor=white, textColor=black, forceBorder=True)
    left, top, width, height = shown(page, crop, rotate, x, y, w, h)
    kind = "comb" if "comb" in flags else ("multiline" if "multiline" in flags else "text")
    expected.append((name, page, kind, left, top, width, height, face, size, value))


def office_form():
    path = os.path.join(here, "office_form.pdf")
    c = canvas.Canvas(path, pagesize=A4, invariant=1)
    c.setAuthor("Zorvan tests")
    crop = (0, 0, A4[0], A4[1])
    c.setFont("Helvetica-Bold", 16)
    c.drawString(72, 780, "Antrag auf Ausstellung")
    c.setFont("Helvetica", 10)
    c.drawString(72, 742, "Name")
    text(c, 1, crop, 0, "Antragsteller.Name", 150, 735, 200, 20, "Helvetica", 12, "Müller",
         face="Arial")
    c.drawString(72, 712, "Vorname")
    text(c, 1, crop, 0, "Antragsteller.Vorname", 150, 705, 200, 20, "Times-Roman", 10,
         "Jörg", face="Times New Roman")
    c.drawString(72, 682, "Ort")
    text(c, 1, crop, 0, "Ort", 150, 675, 150, 18, "Courier", 0, "Straße 5, Köln",
         face="Courier New")
    c.drawString(72, 652, "PLZ")
    text(c, 1, crop, 0, "PLZ", 150, 645, 100, 20, "Courier", 14, "50667", flags="comb",
         maxlen=5, face="Courier New")
    c.drawString(72, 622, "Bemerkung")
    text(c, 1, crop, 0, "Bemerkung", 150, 560, 300, 60, "Helvetica", 9, "", flags="multiline",
         face="Arial")
    c.drawString(72, 530, "Einverstanden")
    c.acroForm.checkbox(name="Einverstanden", x=150, y=524, size=16, checked=True,
                        buttonStyle="cross", borderColor=black, fillColor=white,
                        textColor=black, forceBorder=True)
    left, top, w, h = shown(1, crop, 0, 150, 524, 16, 16)
    expected.append(("Einverstanden", 1, "check", left, top, w, h, "Arial", 0, "X"))
    c.drawString(72, 500, "Zahlung")
    for i, (value, selected) in enumerate((("bar", False), ("karte", True))):
        x = 150 + i * 60
        c.acroForm.radio(name="Zahlung", value=value, selected=selected, x=x, y=494, size=16,
                         borderColor=black, fillColor=white, textColor=black, forceBorder=True)
        left, top, w, h = shown(1, crop, 0, x, 494, 16, 16)
        expected.append(("Zahlung", 1, "radio", left, top, w, h, "Arial", 0,
                         "X" if selected else ""))
    c.showPage()

    # The second page: a crop box inside the media box, turned by a quarter.
    # ReportLab writes the media box of a turned page across, so the page
    # size it is given is that of the page as shown.
    c.setPageSize((A4[1], A4[0]))
    crop = (20, 30, A4[0] - 20, A4[1] - 30)
    c.setCropBox(crop)
    c.setPageRotation(90)
    c.drawString(100, 760, "Seite 2")
    text(c, 2, crop, 90, "Unterschrift", 100, 700, 180, 24, "Helvetica", 11, "Ägidius Öz",
         face="Arial")
    text(c, 2, crop, 90, "Datum", 300, 400, 90, 16, "Times-Roman", 8, "05.01.2027",
         face="Times New Roman")
    c.showPage()
    c.save()
    with open(os.path.join(here, "office_form.fields"), "w", encoding="utf-8") as out:
        out.write("# name;page;kind;left;top;width;height;font;size;value\n")
        for row in expected:
            out.write(";".join(f"{v:.3f}" if isinstance(v, float) else str(v) for v in row) + "\n")


def plain_page():
    c = canvas.Canvas(os.path.join(here, "no_fields.pdf"), pagesize=A4, invariant=1)
    c.drawString(72, 780, "Ein Blatt ohne Felder")
    c.showPage()
    c.save()


def locked_form():
    c = canvas.Canvas(os.path.join(here, "locked_form.pdf"), pagesize=A4, invariant=1,
                      encrypt="geheim")
    c.acroForm.textfield(name="Name", x=100, y=700, width=200, height=20)
    c.showPage()
    c.save()


# The form of the bulk fill: thirty text fields on one page.
def thirty_fields():
    c = canvas.Canvas(os.path.join(here, "thirty_fields.pdf"), pagesize=A4, invariant=1)
    c.setFont("Helvetica", 8)
    for i in range(30):
        col, row = divmod(i, 15)
        x, y = 60 + col * 260, 780 - row * 48
        c.drawString(x, y + 22, f"Feld {i + 1}")
        c.acroForm.textfield(name=f"F{i + 1}", x=x, y=y, width=220, height=18,
                             fontName="Helvetica", fontSize=10, borderWidth=1, value="",
                             borderColor=black, fillColor=white, textColor=black,
                             forceBorder=True)
    c.showPage()
    c.save()


# A page printed in grey and one in colour, a field on each.
def tinted_form():
    from reportlab.lib.colors import Color
    c = canvas.Canvas(os.path.join(here, "tinted_form.pdf"), pagesize=A4, invariant=1)
    c.setFillColor(Color(0.5, 0.5, 0.5))
    c.rect(72, 700, 300, 40, fill=1, stroke=0)
    c.drawString(72, 660, "Grau gedruckt")
    c.acroForm.textfield(name="Grau", x=100, y=600, width=200, height=20)
    c.showPage()
    # A logo of more colours than a palette holds.
    for i in range(20):
        for j in range(20):
            c.setFillColor(Color(i / 19, j / 19, 0.5))
            c.rect(72 + i * 4, 700 + j * 4, 4, 4, fill=1, stroke=0)
    c.acroForm.textfield(name="Farbe", x=100, y=600, width=200, height=20)
    c.showPage()
    c.save()


# More fields on one page than a page of the program holds (132).
def crowded_form():
    c = canvas.Canvas(os.path.join(here, "crowded_form.pdf"), pagesize=A4, invariant=1)
    for i in range(140):
        col, row = divmod(i, 35)
        c.acroForm.textfield(name=f"K{i + 1}", x=40 + col * 135, y=800 - row * 22, width=120,
                             height=16, borderWidth=0)
    c.showPage()
    c.save()


office_form()
tinted_form()
crowded_form()
plain_page()
locked_form()
thirty_fields()
