// Draws the pictures of the main window form (action and menu icons, the
// time-line and tree pictures, the combo-box arrows) and of the shell (the
// splash screen, title-bar and tool-bar pictures) with QPainter and writes
// them as PNG files under the folder given (the repository's Resources/).
// The files are committed; run this again only to change a picture ("shell"
// draws the shell's pictures only):
//   cmake -S tools/form-icons -B /tmp/form-icons && cmake --build /tmp/form-icons
//   QT_QPA_PLATFORM=offscreen /tmp/form-icons/MakeFormIcons Resources [shell]
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// The colours of one picture: icons of a set differ only in their ink.
struct Ink {
    // The light colour: glyphs stroke their outlines with it, and some fill small solid parts with
    // it, such as the head of Person or the arrow of Cursor.
    QColor line;
    // The muted colour for the body of a shape, chosen to sit behind line and accent.
    QColor fill;
    // The colour that carries the point of the picture: badges, arrows, vertices and letters
    // mostly take it, so it is what the eye notices when an icon changes state.
    QColor accent;
};

// Normal (first image), under the mouse (second), switched on (third).
const Ink kNormal {QColor(214, 218, 224), QColor(120, 132, 148), QColor(86, 156, 230)};
// Lighter than kNormal in all three colours, so a glyph brightens as a whole without being drawn
// differently.
const Ink kActive {QColor(255, 255, 255), QColor(150, 164, 182), QColor(130, 192, 255)};
// Orange instead of blue. Besides the third image of the sets it colours the single picture
// point.png, and the record icon borrows its line and fill but brings its own accent.
const Ink kOn {QColor(255, 196, 96), QColor(204, 126, 40), QColor(255, 150, 40)};

// The side of the square icons in pixels. Glyph coordinates are written directly for a 32 by 32
// image and nothing scales them, so changing this number alone would crop the drawings or leave an
// empty border.
const int kIconSize = 32;

using Glyph = std::function<void(QPainter&, const Ink&)>;

// The output folder, without a trailing slash being needed since Write adds one. main sets it
// before the first picture is drawn.
QString g_Folder;
// Counts the pictures saved successfully; main prints it at the end. A full run gives 103, a shell
// run 23.
int g_Written = 0;

// Every picture passes through here: a fresh transparent image, one call of the glyph, one PNG.
// The glyph runs before this returns, so it may refer to the caller's locals. The name is relative
// to g_Folder and may contain a subfolder. A picture that cannot be saved ends the program with
// code 1, and the ones written before it stay on disk.
void Write(const QString& name, int width, int height, const Ink& ink, const Glyph& glyph)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels; without this fill, whatever the glyph does not cover
    // would be garbage instead of transparent.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is saved: its destructor finishes the
        // painting. Each picture gets a new painter, so no pen, brush or font leaks from one
        // picture into the next, though they do carry over between the helpers called within one
        // glyph.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        glyph(painter, ink);
    }
    const QString path = g_Folder + QLatin1Char('/') + name;
    // Creates the folder of this picture, with any missing parents, for names such as
    // "Icon/play01.png"; an existing folder is fine. The result is not looked at, because a folder
    // that could not be made shows up as a failed save just below.
    QDir().mkpath(QFileInfo(path).path());
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        std::exit(1);
    }
    ++g_Written;
}

// A square icon of the standard size; pictures of another size call Write themselves and draw in
// their own coordinates.
void Icon(const QString& name, const Ink& ink, const Glyph& glyph)
{
    Write(name, kIconSize, kIconSize, ink, glyph);
}

// Three images of one set: normal, under the mouse, on.
void IconSet(const QString& normal, const QString& active, const QString& on, const Glyph& glyph)
{
    // The same glyph runs once per image and only the ink differs, so a glyph that uses a fixed
    // colour looks the same there in every state.
    Icon(normal, kNormal, glyph);
    Icon(active, kActive, glyph);
    // An empty name means the set has no switched-on image. The two reset sets and the
    // jump-to-start and jump-to-end sets use this.
    if (!on.isEmpty())
        Icon(on, kOn, glyph);
}

// The common pen with round ends and corners. A round cap reaches half the width past the end
// point: a 2 wide line from x = 5 to x = 27 colours 4 to 28. Keep that margin in mind near the
// edge of an image.
QPen Pen(const QColor& colour, double width = 2.0)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A filled triangular arrow head whose point lies exactly on tip. The angle is measured in image
// coordinates, where y grows downwards: 0 points right, 90 down, 180 left. Leaves the painter
// without a pen, so a caller that goes on to draw lines must set one.
void Arrow(QPainter& p, QPointF tip, double angleDegrees, double size, const QColor& colour)
{
    const double a = angleDegrees * M_PI / 180.0;
    const QPointF back(-std::cos(a) * size, -std::sin(a) * size);
    // Perpendicular to the heading. At 0.55 of the size to either side the base is 1.1 times as
    // wide as the head is long: size 6 gives a head 6 long and 6.6 wide.
    const QPointF side(-std::sin(a) * size * 0.55, std::cos(a) * size * 0.55);
    QPolygonF head;
    head << tip << tip + back + side << tip + back - side;
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(head);
}

// A bold letter centred in a rounded frame. The frame takes the line colour and the letter the
// accent.
void Letter(QPainter& p, const Ink& ink, const QString& text)
{
    p.setPen(Pen(ink.line, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(3, 3, 26, 26), 6, 6);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // Set in pixels rather than points, so the letter fits the 26 wide frame whatever resolution
    // the platform reports. If the named font is not installed Qt substitutes another, and the
    // picture then differs slightly.
    font.setPixelSize(20);
    p.setFont(font);
    // Text is drawn in the pen's colour; the brush plays no part in it.
    p.setPen(ink.accent);
    p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, text);
}

// A sheet of paper with its top right corner folded. The fold is a fixed 6 units, whatever the
// size of r, so r has to be clearly larger than that both ways.
void Page(QPainter& p, const Ink& ink, QRectF r)
{
    QPainterPath page;
    page.moveTo(r.left(), r.top());
    page.lineTo(r.right() - 6, r.top());
    page.lineTo(r.right(), r.top() + 6);
    page.lineTo(r.right(), r.bottom());
    page.lineTo(r.left(), r.bottom());
    page.closeSubpath();
    p.setPen(Pen(ink.line, 1.8));
    p.setBrush(ink.fill);
    p.drawPath(page);
    // These two lines draw the turned-down corner; together with the slanted edge of the outline
    // they form its triangle.
    p.drawLine(QPointF(r.right() - 6, r.top()), QPointF(r.right() - 6, r.top() + 6));
    p.drawLine(QPointF(r.right() - 6, r.top() + 6), QPointF(r.right(), r.top() + 6));
}

// A pattern piece: the outline of a bodice-like polygon.
QPolygonF PatternOutline(double scale = 1.0, QPointF offset = QPointF())
{
    // The scale is applied about the origin and the offset added afterwards, so the offset is in
    // image units. With scale 0.7 and offset (9, 8) the corner (8, 6) lands on (14.6, 12.2) and
    // (26, 26) on (27.2, 26.2).
    QPolygonF outline;
    outline << QPointF(8, 6) << QPointF(16, 9) << QPointF(24, 6) << QPointF(26, 26) << QPointF(6, 26);
    for (QPointF& point : outline)
        point = point * scale + offset;
    return outline;
}

// A dot marking a point. It has no outline, so the radius is its true extent. Like Arrow it leaves
// the painter without a pen.
void Vertex(QPainter& p, QPointF at, const QColor& colour, double radius = 2.6)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(at, radius, radius);
}

// A mouse pointer, about 12 wide and 18 high at scale 1. At scale 0.8 with its tip at y = 14 it
// ends at 14 + 18 * 0.8 = 28.4, still inside a 32 high icon.
void Cursor(QPainter& p, const Ink& ink, QPointF tip, double scale = 1.0)
{
    QPolygonF arrow;
    // The outline starts with the tip at the origin, so scaling keeps the tip where the caller put
    // it and only the body grows or shrinks.
    arrow << QPointF(0, 0) << QPointF(0, 16) << QPointF(4, 12) << QPointF(7, 18) << QPointF(9.5, 17) << QPointF(6.5, 11)
          << QPointF(12, 11);
    for (QPointF& point : arrow)
        point = point * scale + tip;
    // The dark edge is a fixed colour instead of one from the ink, so that the light arrow stands
    // out from the light lines and fills beneath it.
    p.setPen(Pen(QColor(30, 30, 30), 1.2));
    p.setBrush(ink.line);
    p.drawPolygon(arrow);
}

// A dashed line from a to b that reads as thread.
void Stitches(QPainter& p, QPointF a, QPointF b, const QColor& colour)
{
    QPen pen = Pen(colour, 2);
    // Qt measures dash patterns in pen widths: at width 2 this is a dash of 3 units and a gap of
    // 4. The round caps add 1 at both ends of a dash, so about 5 are coloured and 2 stay open.
    // Changing the width changes the pattern with it.
    pen.setDashPattern({1.5, 2.0});
    p.setPen(pen);
    p.drawLine(a, b);
}

// A pin with a round head, kept to the upper left: the head ends at x = 23 and y = 19, which
// leaves the lower right corner for Badge.
void Pin(QPainter& p, const Ink& ink)
{
    p.setPen(Pen(ink.line, 2));
    p.drawLine(QPointF(12, 18), QPointF(5, 27));
    p.setPen(Pen(ink.line, 1.5));
    p.setBrush(ink.accent);
    p.drawEllipse(QPointF(16, 12), 7, 7);
}

// A small sign in the lower right corner of an icon. cross wins over plus; with neither set the
// horizontal bar alone remains, which is the minus sign.
void Badge(QPainter& p, const QColor& colour, bool plus, bool cross)
{
    p.setPen(Pen(colour, 2.4));
    if (cross) {
        p.drawLine(QPointF(21, 21), QPointF(28, 28));
        p.drawLine(QPointF(28, 21), QPointF(21, 28));
        return;
    }
    p.drawLine(QPointF(20, 25), QPointF(29, 25));
    if (plus)
        p.drawLine(QPointF(24.5, 20.5), QPointF(24.5, 29.5));
}

// An arc with an arrow head at its end. Angles follow Qt's arcs: 0 is at three o'clock and
// positive spans run counter-clockwise, so the sign of the span chooses the direction. The undo
// icon (start 0, span 200) runs over the top to the left, and redo (180, -200) is its mirror
// image.
void CircularArrow(QPainter& p, const QColor& colour, QRectF box, int startDegrees, int spanDegrees)
{
    p.setPen(Pen(colour, 2.4));
    p.setBrush(Qt::NoBrush);
    // drawArc takes sixteenths of a degree.
    p.drawArc(box, startDegrees * 16, spanDegrees * 16);
    const double end = (startDegrees + spanDegrees) * M_PI / 180.0;
    const QPointF centre = box.center();
    // The sine is subtracted because arc angles grow counter-clockwise while y grows downwards.
    // For undo the box is centred on (16, 17) with radius 9 and the end is at 200 degrees, which
    // puts the tip near (7.5, 20.1).
    const QPointF tip(centre.x() + std::cos(end) * box.width() / 2, centre.y() - std::sin(end) * box.height() / 2);
    // The tangent at the end of the arc, turned into the downward-y angle Arrow expects. Undo
    // gives -90 - 200 = -290, the same as 70: down and slightly to the right. Redo ends at -20 and
    // gives 90 + 20 = 110, down and slightly to the left.
    const double heading = (spanDegrees > 0 ? -90.0 : 90.0) - (startDegrees + spanDegrees);
    Arrow(p, tip, heading, 6, colour);
}

// A standing figure. The signature matches Glyph, so it is handed to IconSet as it is, like
// Garment.
void Person(QPainter& p, const Ink& ink)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink.line);
    p.drawEllipse(QPointF(16, 7), 4, 4);
    QPainterPath body;
    body.moveTo(10, 13);
    body.lineTo(22, 13);
    body.lineTo(20, 22);
    body.lineTo(19, 29);
    body.lineTo(13, 29);
    body.lineTo(12, 22);
    body.closeSubpath();
    p.setBrush(ink.accent);
    p.drawPath(body);
    // The arms come last so that their round ends lie over the shoulders of the body.
    p.setPen(Pen(ink.line, 2.4));
    p.drawLine(QPointF(10, 14), QPointF(6, 22));
    p.drawLine(QPointF(22, 14), QPointF(26, 22));
}

// A short-sleeved shirt as one closed outline, symmetric about x = 16. It serves as a whole icon
// and as the background of the simulation icon.
void Garment(QPainter& p, const Ink& ink)
{
    QPolygonF shirt;
    shirt << QPointF(11, 5) << QPointF(16, 8) << QPointF(21, 5) << QPointF(29, 11) << QPointF(25, 16) << QPointF(23, 14)
          << QPointF(23, 28) << QPointF(9, 28) << QPointF(9, 14) << QPointF(7, 16) << QPointF(3, 11);
    p.setPen(Pen(ink.line, 1.8));
    p.setBrush(ink.accent);
    p.drawPolygon(shirt);
}

// A board of four by four cells filling r. The cell size comes from the width alone, so r has to
// be square. The top left cell gets colour b, because its row and column add up to 0.
void Checker(QPainter& p, QRectF r, const QColor& a, const QColor& b)
{
    // The callers pass widths of 20 and 24, which give cells of 5 and 6 whole pixels; a fractional
    // cell would show blurred seams, since the painter smooths edges.
    const double cell = r.width() / 4;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            p.fillRect(QRectF(r.left() + column * cell, r.top() + row * cell, cell, cell), (row + column) % 2 ? a : b);
}

// An eye that fills r across its width. Open, it is a white almond with a round pupil; closed,
// just the lower lid is drawn and the pupil colour is ignored.
void Eye(QPainter& p, QRectF r, const QColor& line, const QColor& pupil, bool closed)
{
    QPainterPath lid;
    lid.moveTo(r.left(), r.center().y());
    // A quadratic curve rises only half way to its control point, hence a control point above r:
    // the lid peaks 0.4 of the height above the centre. For r from y = 6 to 20 the centre is 13
    // and the peak 13 - 5.6 = 7.4, inside r.
    lid.quadTo(r.center().x(), r.top() - r.height() * 0.3, r.right(), r.center().y());
    if (closed) {
        // The line gets thinner with the eye but never below one pixel, which would fade in the
        // small pictures: 24 wide gives about 2.7, 9 wide gives 1.
        p.setPen(Pen(line, std::max(1.0, r.width() / 9)));
        p.setBrush(Qt::NoBrush);
        QPainterPath lower;
        lower.moveTo(r.left(), r.center().y());
        lower.quadTo(r.center().x(), r.bottom() + r.height() * 0.3, r.right(), r.center().y());
        p.drawPath(lower);
        return;
    }
    // Continues from the right corner back along the bottom, so that the path started as the upper
    // lid becomes a closed almond that can be filled.
    lid.quadTo(r.center().x(), r.bottom() + r.height() * 0.3, r.left(), r.center().y());
    p.setPen(Pen(line, std::max(1.0, r.width() / 10)));
    p.setBrush(Qt::white);
    p.drawPath(lid);
    p.setPen(Qt::NoPen);
    p.setBrush(pupil);
    p.drawEllipse(r.center(), r.height() * 0.3, r.height() * 0.3);
}

void DrawFileIcons()
{
    // The file and edit icons and the three pin pictures have names without "Icon/", so they land
    // directly in the output folder.
    Icon(QStringLiteral("new.png"), kNormal, [](QPainter& p, const Ink& ink) {
        Page(p, ink, QRectF(7, 4, 18, 24));
        Badge(p, ink.accent, true, false);
    });
    Icon(QStringLiteral("open.png"), kNormal, [](QPainter& p, const Ink& ink) {
        QPolygonF back;
        back << QPointF(3, 8) << QPointF(12, 8) << QPointF(14, 11) << QPointF(27, 11) << QPointF(27, 26)
             << QPointF(3, 26);
        p.setPen(Pen(ink.line, 1.6));
        p.setBrush(ink.fill);
        p.drawPolygon(back);
        // The front flap is drawn after the back and over it, which makes the folder look open;
        // the pen set above still applies.
        QPolygonF front;
        front << QPointF(3, 26) << QPointF(8, 15) << QPointF(30, 15) << QPointF(27, 26);
        p.setBrush(ink.accent);
        p.drawPolygon(front);
    });
    Icon(QStringLiteral("save.png"), kNormal, [](QPainter& p, const Ink& ink) {
        p.setPen(Pen(ink.line, 1.6));
        p.setBrush(ink.accent);
        p.drawRoundedRect(QRectF(5, 5, 22, 22), 3, 3);
        p.setBrush(ink.line);
        p.drawRect(QRectF(10, 5, 12, 8));
        p.setBrush(ink.fill);
        p.drawRect(QRectF(9, 18, 14, 9));
    });
    Icon(QStringLiteral("print.png"), kNormal, [](QPainter& p, const Ink& ink) {
        p.setPen(Pen(ink.line, 1.6));
        p.setBrush(Qt::white);
        // Painted from back to front: the sheet going in, then the printer body over its lower
        // edge, then the printed sheet over the body.
        p.drawRect(QRectF(10, 4, 12, 9));
        p.setBrush(ink.fill);
        p.drawRoundedRect(QRectF(4, 12, 24, 11), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 19, 14, 9));
        Vertex(p, QPointF(24, 16), ink.accent, 1.5);
    });
}

void DrawEditIcons()
{
    Icon(QStringLiteral("undo.png"), kNormal,
        [](QPainter& p, const Ink& ink) { CircularArrow(p, ink.accent, QRectF(7, 8, 18, 18), 0, 200); });
    Icon(QStringLiteral("redo.png"), kNormal,
        [](QPainter& p, const Ink& ink) { CircularArrow(p, ink.accent, QRectF(7, 8, 18, 18), 180, -200); });
    Icon(QStringLiteral("copy.png"), kNormal, [](QPainter& p, const Ink& ink) {
        Page(p, ink, QRectF(5, 3, 15, 19));
        // The second page covers part of the first, so the order of these two calls decides which
        // one lies on top.
        Page(p, ink, QRectF(12, 10, 15, 19));
    });
    Icon(QStringLiteral("paste.png"), kNormal, [](QPainter& p, const Ink& ink) {
        p.setPen(Pen(ink.line, 1.6));
        p.setBrush(ink.fill);
        p.drawRoundedRect(QRectF(5, 5, 18, 23), 2, 2);
        p.setBrush(ink.accent);
        p.drawRoundedRect(QRectF(9, 3, 10, 5), 1.5, 1.5);
        Page(p, ink, QRectF(14, 12, 13, 17));
    });
    Icon(QStringLiteral("cut.png"), kNormal, [](QPainter& p, const Ink& ink) {
        p.setPen(Pen(ink.line, 2.2));
        // The two blades cross at about (16, 14); the finger rings below them are drawn in the
        // accent colour.
        p.drawLine(QPointF(10, 4), QPointF(20, 21));
        p.drawLine(QPointF(22, 4), QPointF(12, 21));
        p.setPen(Pen(ink.accent, 2.4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(10, 24), 4, 4);
        p.drawEllipse(QPointF(22, 24), 4, 4);
    });
}

void DrawGarmentIcons()
{
    IconSet(QStringLiteral("Icon/icon_simul_01s.png"), QStringLiteral("Icon/icon_simul_02s.png"),
        QStringLiteral("Icon/icon_simul_03s.png"), [](QPainter& p, const Ink& ink) {
            // The shirt goes first and the play triangle over it, with a dark edge to separate the
            // two.
            Garment(p, ink);
            p.setPen(Pen(QColor(30, 30, 30), 1.2));
            p.setBrush(ink.line);
            p.drawPolygon(QPolygonF() << QPointF(13, 14) << QPointF(21, 19) << QPointF(13, 24));
        });
    IconSet(QStringLiteral("Icon/icon_sync01s.png"), QStringLiteral("Icon/icon_sync02s.png"),
        QStringLiteral("Icon/icon_sync03s.png"), [](QPainter& p, const Ink& ink) {
            // Two arcs of 150 degrees, from 20 to 170 and from 200 to 350. The 30 degrees left
            // open between them make room for the arrow heads.
            CircularArrow(p, ink.accent, QRectF(6, 6, 20, 20), 20, 150);
            CircularArrow(p, ink.line, QRectF(6, 6, 20, 20), 200, 150);
        });
    IconSet(QStringLiteral("Icon/icon_cloth01.png"), QStringLiteral("Icon/icon_cloth02.png"),
        QStringLiteral("Icon/icon_cloth03.png"), Garment);
    // The names mix lower and upper case and are written exactly as spelled, which matters on a
    // case-sensitive file system.
    IconSet(QStringLiteral("Icon/s.png"), QStringLiteral("Icon/S2.png"), QStringLiteral("Icon/S3.png"),
        [](QPainter& p, const Ink& ink) { Letter(p, ink, QStringLiteral("S")); });
    IconSet(QStringLiteral("Icon/A.png"), QStringLiteral("Icon/A2.png"), QStringLiteral("Icon/A3.png"),
        [](QPainter& p, const Ink& ink) { Letter(p, ink, QStringLiteral("A")); });
    // Held in a variable to keep the IconSet call short. The arrow here runs counter-clockwise
    // round two pieces; the one in resetArrangement runs clockwise round a single piece, and that
    // is how the two icons are told apart.
    const Glyph rearrangeAll = [](QPainter& p, const Ink& ink) {
        p.setPen(Pen(ink.line, 1.4));
        p.setBrush(ink.fill);
        p.drawRect(QRectF(9, 10, 6, 8));
        p.drawRect(QRectF(17, 14, 6, 8));
        CircularArrow(p, ink.accent, QRectF(4, 4, 24, 24), 100, 300);
    };
    IconSet(QStringLiteral("Icon/reset_a01.png"), QStringLiteral("Icon/reset_a02.png"), QString(), rearrangeAll);
    const Glyph resetArrangement = [](QPainter& p, const Ink& ink) {
        p.setPen(Pen(ink.line, 1.4));
        p.setBrush(ink.fill);
        p.drawRect(QRectF(11, 11, 10, 10));
        CircularArrow(p, ink.accent, QRectF(4, 4, 24, 24), 90, -300);
    };
    IconSet(QStringLiteral("Icon/reset_b01.png"), QStringLiteral("Icon/reset_b02.png"), QString(), resetArrangement);
    Icon(QStringLiteral("menu_PinFixedAttach.png"), kNormal, [](QPainter& p, const Ink& ink) {
        Pin(p, ink);
        Badge(p, ink.line, true, false);
    });
    Icon(QStringLiteral("menu_PinFixedRelease.png"), kNormal, [](QPainter& p, const Ink& ink) {
        Pin(p, ink);
        Badge(p, ink.line, false, false);
    });
    Icon(QStringLiteral("menu_PinFixedAdd.png"), kNormal, [](QPainter& p, const Ink& ink) {
        Pin(p, ink);
        Badge(p, QColor(230, 70, 60), false, true);
    });
}

void DrawAvatarIcons()
{
    IconSet(QStringLiteral("Icon/icon_avata_01.png"), QStringLiteral("Icon/icon_avata_02.png"),
        QStringLiteral("Icon/icon_avata_03.png"), Person);
    // The numbers in these names do not follow the states: 02s is the normal image, 03s the one
    // under the mouse and 01s the switched-on one. Putting them in numerical order would swap the
    // pictures.
    IconSet(QStringLiteral("Icon/icon_motion_02s.png"), QStringLiteral("Icon/icon_motion_03s.png"),
        QStringLiteral("Icon/icon_motion_01s.png"), [](QPainter& p, const Ink& ink) {
            p.setPen(Qt::NoPen);
            p.setBrush(ink.line);
            p.drawEllipse(QPointF(19, 6), 3.5, 3.5);
            // The thick pen with round ends makes the separate strokes for trunk, legs and arms
            // join into one running figure.
            p.setPen(Pen(ink.accent, 3));
            p.drawLine(QPointF(18, 11), QPointF(15, 19));
            p.drawLine(QPointF(15, 19), QPointF(20, 24));
            p.drawLine(QPointF(20, 24), QPointF(19, 29));
            p.drawLine(QPointF(15, 19), QPointF(10, 28));
            p.drawLine(QPointF(17, 13), QPointF(23, 17));
            p.drawLine(QPointF(17, 13), QPointF(11, 15));
            // Three short strokes behind the figure suggest speed.
            p.setPen(Pen(ink.line, 1.5));
            p.drawLine(QPointF(3, 12), QPointF(9, 12));
            p.drawLine(QPointF(2, 17), QPointF(8, 17));
            p.drawLine(QPointF(3, 22), QPointF(8, 22));
        });
    IconSet(QStringLiteral("Icon/point01.png"), QStringLiteral("Icon/point02.png"), QStringLiteral("Icon/point03.png"),
        [](QPainter& p, const Ink& ink) {
            p.setPen(Pen(ink.line, 1.8));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(16, 16), 10, 10);
            // The four ticks start 2 units from the edge of the image and cross the circle, whose
            // rim is at 6 and 26 on both axes.
            p.drawLine(QPointF(16, 2), QPointF(16, 8));
            p.drawLine(QPointF(16, 24), QPointF(16, 30));
            p.drawLine(QPointF(2, 16), QPointF(8, 16));
            p.drawLine(QPointF(24, 16), QPointF(30, 16));
            Vertex(p, QPointF(16, 16), ink.accent, 4);
        });
}

void DrawPatternIcons()
{
    Icon(QStringLiteral("Icon/icon_01.png"), kNormal, [](QPainter& p, const Ink& ink) {
        p.setPen(Pen(ink.fill, 1.6));
        p.setBrush(Qt::NoBrush);
        // The pattern keeps to the muted fill colour, without a filled interior, so that the
        // pointer drawn over it dominates.
        p.drawPolygon(PatternOutline(0.7, QPointF(9, 8)));
        Cursor(p, ink, QPointF(6, 4));
    });
    Icon(QStringLiteral("Icon/icon_transform_pattern.png"), kNormal, [](QPainter& p, const Ink& ink) {
        p.setPen(Pen(ink.line, 1.6));
        p.setBrush(ink.fill);
        p.drawPolygon(PatternOutline(0.7, QPointF(5, 5)));
        QPen dashed = Pen(ink.accent, 1.2);
        dashed.setDashPattern({2, 2});
        p.setPen(dashed);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(5, 7, 17, 16));
        // The four corners of the dashed frame above: 5 + 17 = 22 and 7 + 16 = 23. The handles are
        // 4 by 4 squares centred on them, so moving the frame means changing these points too.
        for (QPointF corner : {QPointF(5, 7), QPointF(22, 7), QPointF(5, 23), QPointF(22, 23)}) {
            p.setPen(Qt::NoPen);
            p.setBrush(ink.accent);
            p.drawRect(QRectF(corner - QPointF(2, 2), QSizeF(4, 4)));
        }
        CircularArrow(p, ink.line, QRectF(18, 18, 11, 11), 90, -240);
    });
    Icon(QStringLiteral("Icon/icon_03.png"), kNormal, [](QPainter& p, const Ink& ink) {
        QPainterPath curve;
        curve.moveTo(4, 26);
        // The curve reaches half way to its control point at y = 0 and so peaks at y = 13, well
        // below the accent dot.
        curve.quadTo(16, 0, 28, 26);
        p.setPen(Pen(ink.line, 2.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(curve);
        QPen guide = Pen(ink.accent, 1.2);
        guide.setDashPattern({2, 2});
        p.setPen(guide);
        // The guide lines meet at y = 4 rather than at the true control point on y = 0, so that
        // the dot of radius 3 fits inside the image.
        p.drawLine(QPointF(4, 26), QPointF(16, 4));
        p.drawLine(QPointF(16, 4), QPointF(28, 26));
        Vertex(p, QPointF(16, 4), ink.accent, 3);
    });
    Icon(QStringLiteral("Icon/icon_edit_curve.png"), kNormal, [](QPainter& p, const Ink& ink) {
        QPainterPath curve;
        curve.moveTo(3, 24);
        // An S curve whose middle is exactly (16, 16): (3 + 3 * 10 + 3 * 22 + 29) / 8 in x and (24
        // + 3 * 4 + 3 * 28 + 8) / 8 in y. The large vertex below sits on that point, and so does
        // the middle of the handle line; change the curve and both must move.
        curve.cubicTo(10, 4, 22, 28, 29, 8);
        p.setPen(Pen(ink.line, 2.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(curve);
        p.setPen(Pen(ink.accent, 1.2));
        p.drawLine(QPointF(9, 10), QPointF(23, 22));
        Vertex(p, QPointF(16, 16), ink.accent, 3.2);
        Vertex(p, QPointF(9, 10), ink.line, 2);
        Vertex(p, QPointF(23, 22), ink.line, 2);
    });
    Icon(QStringLiteral("Icon/icon_02.png"), kNormal, [](QPainter& p, const Ink& ink) {
        const QPolygonF outline = PatternOutline();
        p.setPen(Pen(ink.line, 2));
        p.setBrush(ink.fill);
        p.drawPolygon(outline);
        // The dots follow the outline so that they lie over its line; the list is the same one the
        // polygon was drawn from, so dots and corners cannot drift apart.
        for (QPointF point : outline)
            Vertex(p, point, ink.accent);
    });
    Icon(QStringLiteral("Icon/icon_04.png"), kNormal, [](QPainter& p, const Ink& ink) {
        p.setPen(Pen(ink.line, 2));
        p.setBrush(ink.fill);
        p.drawRect(QRectF(5, 8, 22, 17));
        // The corners of the rectangle above, written out: 5 + 22 = 27 and 8 + 17 = 25.
        for (QPointF point : {QPointF(5, 8), QPointF(27, 8), QPointF(5, 25), QPointF(27, 25)})
            Vertex(p, point, ink.accent);
    });
    Icon(QStringLiteral("Icon/icon_19.png"), kNormal, [](QPainter& p, const Ink& ink) {
        p.setPen(Pen(ink.line, 2));
        p.setBrush(ink.fill);
        p.drawEllipse(QPointF(16, 16), 11, 11);
        Vertex(p, QPointF(16, 16), ink.accent);
        // The second dot is on the rim: centre 16 plus radius 11.
        Vertex(p, QPointF(27, 16), ink.accent);
    });
    // Wraps a glyph so that a dashed frame, standing for the surrounding piece, is drawn before
    // it. The shape is captured by value because the returned function is called after this one
    // has ended. The dashed pen is still set when the shape starts, so the shape must set a pen of
    // its own.
    const auto inner = [](const Glyph& shape) {
        return [shape](QPainter& p, const Ink& ink) {
            QPen dashed = Pen(ink.line, 1.4);
            dashed.setDashPattern({2, 2});
            p.setPen(dashed);
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(3, 3, 26, 26));
            shape(p, ink);
        };
    };
    Icon(QStringLiteral("Icon/icon_05.png"), kNormal, inner([](QPainter& p, const Ink& ink) {
        QPolygonF polygon;
        polygon << QPointF(9, 10) << QPointF(23, 9) << QPointF(20, 22) << QPointF(11, 23);
        p.setPen(Pen(ink.accent, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(polygon);
        for (QPointF point : polygon)
            Vertex(p, point, ink.line, 2);
    }));
    Icon(QStringLiteral("Icon/icon_06.png"), kNormal, inner([](QPainter& p, const Ink& ink) {
        p.setPen(Pen(ink.accent, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(9, 10, 14, 12));
    }));
    Icon(QStringLiteral("Icon/icon_08.png"), kNormal, inner([](QPainter& p, const Ink& ink) {
        p.setPen(Pen(ink.accent, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(16, 16), 7, 7);
    }));
    Icon(QStringLiteral("Icon/icon_07.png"), kNormal, [](QPainter& p, const Ink& ink) {
        QPolygonF outline;
        // The third point dips from the top edge to (16, 20) and forms the V-shaped notch; the
        // accent dot below marks its tip.
        outline << QPointF(4, 6) << QPointF(12, 6) << QPointF(16, 20) << QPointF(20, 6) << QPointF(28, 6)
                << QPointF(28, 27) << QPointF(4, 27);
        p.setPen(Pen(ink.line, 2));
        p.setBrush(ink.fill);
        p.drawPolygon(outline);
        Vertex(p, QPointF(16, 20), ink.accent, 3);
    });
    Icon(QStringLiteral("Icon/icon_09.png"), kNormal, [](QPainter& p, const Ink& ink) {
        p.setPen(Pen(ink.line, 2.2));
        p.drawLine(QPointF(3, 22), QPointF(29, 22));
        Vertex(p, QPointF(16, 22), ink.accent, 3.5);
        // A pen has to be set again here, since Vertex has just removed it; otherwise the plus
        // sign would not appear.
        p.setPen(Pen(ink.accent, 2.2));
        p.drawLine(QPointF(16, 4), QPointF(16, 14));
        p.drawLine(QPointF(11, 9), QPointF(21, 9));
    });
    Icon(QStringLiteral("Icon/icon_11.png"), kNormal, [](QPainter& p, const Ink& ink) {
        QPainterPath curve;
        curve.moveTo(3, 26);
        curve.quadTo(14, 6, 29, 24);
        p.setPen(Pen(ink.line, 2.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(curve);
        p.setPen(Pen(ink.accent, 1.5));
        p.setBrush(Qt::white);
        // The white handle is centred on (15, 16), half a unit from the middle of the curve, which
        // is (15, 15.5).
        p.drawRect(QRectF(12, 13, 6, 6));
        p.setPen(Pen(ink.accent, 2.2));
        p.drawLine(QPointF(24, 3), QPointF(24, 11));
        p.drawLine(QPointF(20, 7), QPointF(28, 7));
    });
}

void DrawSeamIcons()
{
    // Two pieces side by side with a gap from x = 12 to x = 20. The seam icons that use it end
    // their stitches on those two edges, so the numbers belong together.
    const auto twoPieces = [](QPainter& p, const Ink& ink) {
        p.setPen(Pen(ink.line, 1.6));
        p.setBrush(ink.fill);
        p.drawRect(QRectF(3, 5, 9, 22));
        p.drawRect(QRectF(20, 5, 9, 22));
    };
    Icon(QStringLiteral("Icon/icon_j01.png"), kNormal, [twoPieces](QPainter& p, const Ink& ink) {
        twoPieces(p, ink);
        Stitches(p, QPointF(12, 9), QPointF(20, 9), ink.accent);
        Stitches(p, QPointF(12, 16), QPointF(20, 16), ink.accent);
        Cursor(p, ink, QPointF(15, 14), 0.8);
    });
    Icon(QStringLiteral("Icon/icon_j02.png"), kNormal, [twoPieces](QPainter& p, const Ink& ink) {
        twoPieces(p, ink);
        p.setPen(Pen(ink.accent, 2.4));
        // The facing edges are redrawn as thick accent lines, to show whole edges being joined
        // rather than single points.
        p.drawLine(QPointF(12, 7), QPointF(12, 25));
        p.drawLine(QPointF(20, 7), QPointF(20, 25));
        for (double y : {9.0, 14.0, 19.0, 24.0})
            Stitches(p, QPointF(12, y), QPointF(20, y), ink.line);
    });
    Icon(QStringLiteral("Icon/icon_j03.png"), kNormal, [](QPainter& p, const Ink& ink) {
        QPainterPath left;
        left.moveTo(6, 4);
        left.cubicTo(14, 10, 2, 20, 10, 28);
        QPainterPath right;
        right.moveTo(24, 4);
        right.cubicTo(30, 12, 18, 20, 26, 28);
        p.setPen(Pen(ink.accent, 2.4));
        p.setBrush(Qt::NoBrush);
        p.drawPath(left);
        p.drawPath(right);
        // The same fraction is taken on both curves, so the stitches pair points that correspond
        // although the edges bend differently. The values stay between 0 and 1, as pointAtPercent
        // requires.
        for (double t : {0.2, 0.45, 0.7, 0.92})
            Stitches(p, left.pointAtPercent(t), right.pointAtPercent(t), ink.line);
    });
    Icon(QStringLiteral("Icon/icon_j04.png"), kNormal, [](QPainter& p, const Ink& ink) {
        Eye(p, QRectF(4, 6, 24, 14), ink.line, ink.accent, false);
        Stitches(p, QPointF(4, 26), QPointF(28, 26), ink.accent);
    });
}

void DrawTextureIcons()
{
    Icon(QStringLiteral("Icon/icon_16.png"), kNormal, [](QPainter& p, const Ink& ink) {
        Checker(p, QRectF(4, 4, 20, 20), ink.fill, ink.accent);
        // The frame follows the cells because they would otherwise cover the inner half of its
        // line.
        p.setPen(Pen(ink.line, 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(4, 4, 20, 20));
        Cursor(p, ink, QPointF(17, 14), 0.8);
    });
    Icon(QStringLiteral("Icon/icon_17_2.png"), kNormal, [](QPainter& p, const Ink& ink) {
        p.setPen(Pen(ink.line, 1.6));
        p.setBrush(ink.fill);
        p.drawRect(QRectF(3, 5, 26, 22));
        QPolygonF star;
        // A five-pointed star: ten points 36 degrees apart, alternating between radius 9 and
        // radius 4. The start at -90 degrees points up, since y grows downwards: point 0 is (16,
        // 7.5), and point 5, an inner one, is (16, 20.5).
        for (int i = 0; i < 10; ++i) {
            const double radius = i % 2 ? 4.0 : 9.0;
            const double angle = -M_PI / 2 + i * M_PI / 5;
            star << QPointF(16 + radius * std::cos(angle), 16.5 + radius * std::sin(angle));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(ink.accent);
        p.drawPolygon(star);
    });
    Icon(QStringLiteral("Icon/icon_18.png"), kNormal, [](QPainter& p, const Ink& ink) {
        Checker(p, QRectF(4, 4, 24, 24), ink.fill, ink.accent);
        p.setPen(Pen(ink.line, 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(4, 4, 24, 24));
    });
}

void DrawAnimationIcons()
{
    IconSet(QStringLiteral("Icon/play01.png"), QStringLiteral("Icon/play02.png"), QStringLiteral("Icon/play03.png"),
        [](QPainter& p, const Ink& ink) {
            p.setPen(Pen(ink.line, 1.6));
            p.setBrush(ink.accent);
            p.drawPolygon(QPolygonF() << QPointF(9, 5) << QPointF(26, 16) << QPointF(9, 27));
        });
    IconSet(QStringLiteral("Icon/repeat01.png"), QStringLiteral("Icon/repeat02.png"),
        QStringLiteral("Icon/repeat03.png"), [](QPainter& p, const Ink& ink) {
            p.setPen(Pen(ink.accent, 2.4));
            p.setBrush(Qt::NoBrush);
            p.drawLine(QPointF(8, 11), QPointF(24, 11));
            p.drawLine(QPointF(24, 21), QPointF(8, 21));
            // The half circles join the ends of the two lines: the boxes are centred on x = 24 and
            // x = 8 and reach from y = 11 to y = 21. The first runs from the bottom over the right
            // side to the top, the second from the top over the left side to the bottom.
            p.drawArc(QRectF(19, 11, 10, 10), -90 * 16, 180 * 16);
            p.drawArc(QRectF(3, 11, 10, 10), 90 * 16, 180 * 16);
            // The upper head points right and the lower one left, so the loop reads as running
            // clockwise.
            Arrow(p, QPointF(26, 11), 0, 6, ink.line);
            Arrow(p, QPointF(6, 21), 180, 6, ink.line);
        });
    // The triangle and bar of the jump buttons, facing either way. Each pair of x values adds up
    // to 32, the width of the icon, which makes the two pictures exact mirror images; keep that
    // when changing one of them.
    const auto bar = [](QPainter& p, const Ink& ink, bool toStart) {
        p.setPen(Pen(ink.line, 1.4));
        p.setBrush(ink.accent);
        const double edge = toStart ? 7 : 25;
        const double tip = toStart ? 9 : 23;
        const double back = toStart ? 26 : 6;
        p.drawPolygon(QPolygonF() << QPointF(tip, 16) << QPointF(back, 6) << QPointF(back, 26));
        p.setPen(Pen(ink.line, 3));
        p.drawLine(QPointF(edge, 6), QPointF(edge, 26));
    };
    IconSet(QStringLiteral("Icon/left01.png"), QStringLiteral("Icon/left02.png"), QString(),
        [bar](QPainter& p, const Ink& ink) { bar(p, ink, true); });
    IconSet(QStringLiteral("Icon/right01.png"), QStringLiteral("Icon/right02.png"), QString(),
        [bar](QPainter& p, const Ink& ink) { bar(p, ink, false); });
    const Glyph record = [](QPainter& p, const Ink& ink) {
        p.setPen(Pen(ink.line, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(16, 16), 12, 12);
        p.setPen(Qt::NoPen);
        p.setBrush(ink.accent);
        p.drawEllipse(QPointF(16, 16), 7, 7);
    };
    Icon(QStringLiteral("Icon/record1.png"), kNormal, record);
    Icon(QStringLiteral("Icon/record2.png"), kActive, record);
    // Built apart from IconSet because the switched-on image needs a red dot: it keeps the line
    // and fill of kOn and replaces the accent.
    Icon(QStringLiteral("Icon/record3.png"), Ink {kOn.line, kOn.fill, QColor(235, 50, 45)}, record);
}

// Pictures of the time line, the object browser and the combo boxes.
void DrawSmallPictures()
{
    // These pictures are smaller than an icon, so they go through Write with their own size, and
    // their coordinates fit that size.
    Write(QStringLiteral("Icon/eye01.png"), 14, 14, kNormal,
        [](QPainter& p, const Ink& ink) { Eye(p, QRectF(1, 3, 12, 8), ink.line, ink.accent, false); });
    Write(QStringLiteral("Icon/eye02.png"), 14, 14, kNormal,
        [](QPainter& p, const Ink& ink) { Eye(p, QRectF(1, 3, 12, 8), ink.line, ink.accent, true); });
    Write(QStringLiteral("Icon/point.png"), 11, 16, kOn, [](QPainter& p, const Ink& ink) {
        QPolygonF handle;
        // The coordinates lie on half pixels so that the 1 wide outline covers whole pixels:
        // around x = 0.5 it fills the first column, and around 10.5 the last of the 11.
        handle << QPointF(0.5, 0.5) << QPointF(10.5, 0.5) << QPointF(10.5, 10) << QPointF(5.5, 15.5)
               << QPointF(0.5, 10);
        p.setPen(Pen(ink.fill, 1));
        p.setBrush(ink.accent);
        p.drawPolygon(handle);
    });
    Write(QStringLiteral("Icon/Show.png"), 10, 10, kNormal,
        [](QPainter& p, const Ink& ink) { Eye(p, QRectF(0.5, 2, 9, 6), ink.line, ink.accent, false); });
    Write(QStringLiteral("Icon/Hide.png"), 10, 10, kNormal, [](QPainter& p, const Ink& ink) {
        Eye(p, QRectF(0.5, 2, 9, 6), ink.line, ink.accent, true);
        // At this size an open and a closed eye look much alike, so a red stroke across the
        // picture makes the hidden state plain.
        p.setPen(Pen(QColor(220, 70, 60), 1.2));
        p.drawLine(QPointF(1, 9), QPointF(9, 1));
    });
    // Makes a glyph for a downward triangle of one colour. It ignores the ink, so the kNormal
    // passed with it below has no effect on the picture.
    const auto comboArrow = [](const QColor& colour) {
        return [colour](QPainter& p, const Ink&) {
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawPolygon(QPolygonF() << QPointF(1, 3) << QPointF(10, 3) << QPointF(5.5, 8.5));
        };
    };
    Write(QStringLiteral("Icon/arrow01.png"), 11, 11, kNormal, comboArrow(QColor(60, 60, 60)));
    Write(QStringLiteral("Icon/arrow02.png"), 11, 11, kNormal, comboArrow(QColor(40, 120, 220)));
}

// The shell's pictures: the splash screen, the title bar's logo and window
// buttons, the play-speed button's six speeds, the animation file actions
// and the backgrounds of the arrangement trees' text buttons.
void DrawShellPictures()
{
    // The window buttons use this one grey in place of the ink.
    const QColor windowGrey(200, 200, 200);
    Write(QStringLiteral("Icon/logo_icon.png"), 20, 20, kNormal, [](QPainter& p, const Ink& ink) {
        // A dress on a hanger.
        p.setPen(Pen(ink.line, 1.4));
        p.setBrush(Qt::NoBrush);
        // The hook of the hanger: from three o'clock over the top and a little past nine, left
        // open below. The two slanted lines start where the circle nearly closes, at (10, 4.5).
        p.drawArc(QRectF(8, 0.8, 4, 4), 0, 200 * 16);
        p.drawLine(QPointF(10, 4.5), QPointF(3, 8));
        p.drawLine(QPointF(10, 4.5), QPointF(17, 8));
        QPainterPath dress;
        dress.moveTo(7, 7.5);
        dress.lineTo(13, 7.5);
        dress.lineTo(12, 11);
        dress.lineTo(16.5, 19);
        dress.lineTo(3.5, 19);
        dress.lineTo(8, 11);
        dress.closeSubpath();
        p.setPen(Pen(ink.line, 1.0));
        p.setBrush(ink.accent);
        p.drawPath(dress);
    });
    Write(QStringLiteral("Icon/icon_windows_min.png"), 20, 20, kNormal, [windowGrey](QPainter& p, const Ink&) {
        p.setPen(Pen(windowGrey, 2));
        p.drawLine(QPointF(5, 14), QPointF(15, 14));
    });
    Write(QStringLiteral("Icon/icon_windows_max2.png"), 20, 20, kNormal, [windowGrey](QPainter& p, const Ink&) {
        // A plain QPen instead of Pen: its square ends and bevelled joins keep the corners of the
        // frame from looking rounded.
        p.setPen(QPen(windowGrey, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(5, 5, 10, 10));
        // A second line one unit below the top edge thickens it into the title bar of the window.
        p.drawLine(QPointF(5, 6), QPointF(15, 6));
    });
    Write(QStringLiteral("Icon/icon_windows_max.png"), 20, 20, kNormal, [windowGrey](QPainter& p, const Ink&) {
        p.setPen(QPen(windowGrey, 1.4));
        p.setBrush(Qt::NoBrush);
        // Just the visible part of the rear window. The line stops at y = 6 and x = 14, 1.5 units
        // short of the front frame, which spans 3.5 to 12.5 across and 7.5 to 16.5 down, so the
        // two do not touch.
        p.drawPolyline(QPolygonF() << QPointF(7.5, 6) << QPointF(7.5, 3.5) << QPointF(16.5, 3.5)
                                   << QPointF(16.5, 12.5) << QPointF(14, 12.5));
        p.drawRect(QRectF(3.5, 7.5, 9, 9));
    });
    // The play-speed button: the speed in a rounded box, a normal and an
    // active picture per speed; fractions in a smaller face to fit.
    const auto speed = [](const QString& text) {
        return [text](QPainter& p, const Ink& ink) {
            p.setPen(Pen(ink.line, 1.6));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(3, 7, 26, 18), 4, 4);
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setBold(true);
            // "1/4x" has four characters and gets the 10 pixel face; "1x" has two and gets 13.
            font.setPixelSize(text.size() > 2 ? 10 : 13);
            p.setFont(font);
            p.setPen(ink.accent);
            p.drawText(QRectF(3, 7, 26, 18), Qt::AlignCenter, text);
        };
    };
    const struct {
        // The file name spells a fraction with a dash, since a slash would be taken as a folder
        // separator: the text "1/4x" goes into "Icon/1-4x.png".
        const char* file;
        const char* text;
    } speeds[] = {{"1-4x", "1/4x"}, {"1-2x", "1/2x"}, {"1x", "1x"}, {"2x", "2x"}, {"4x", "4x"}, {"8x", "8x"}};
    for (const auto& entry : speeds) {
        const QString file = QStringLiteral("Icon/") + QLatin1String(entry.file);
        Icon(file + QStringLiteral(".png"), kNormal, speed(QLatin1String(entry.text)));
        // The active picture has the same name with a "b" added, for example "Icon/1-4xb.png".
        Icon(file + QStringLiteral("b.png"), kActive, speed(QLatin1String(entry.text)));
    }
    const Glyph save = [](QPainter& p, const Ink& ink) {
        p.setPen(Pen(ink.line, 1.8));
        p.setBrush(ink.fill);
        p.drawRoundedRect(QRectF(5, 5, 22, 22), 2, 2);
        p.setBrush(ink.accent);
        p.drawRect(QRectF(10, 5, 12, 8));
        p.setBrush(ink.line);
        p.drawRect(QRectF(9, 18, 14, 7));
    };
    Icon(QStringLiteral("Icon/save01.png"), kNormal, save);
    Icon(QStringLiteral("Icon/save02.png"), kActive, save);
    const Glyph open = [](QPainter& p, const Ink& ink) {
        p.setPen(Pen(ink.line, 1.8));
        p.setBrush(ink.fill);
        p.drawPolygon(QPolygonF() << QPointF(4, 8) << QPointF(12, 8) << QPointF(14, 11) << QPointF(27, 11)
                                  << QPointF(27, 25) << QPointF(4, 25));
        p.setBrush(ink.accent);
        p.drawPolygon(QPolygonF() << QPointF(8, 15) << QPointF(30, 15) << QPointF(26, 25) << QPointF(4, 25));
    };
    Icon(QStringLiteral("Icon/open01.png"), kNormal, open);
    Icon(QStringLiteral("Icon/open02.png"), kActive, open);
    // Makes the background of a text button: a rounded box with a vertical gradient. The colours
    // are captured by value, because the glyph is called after this function has returned.
    const auto box = [](const QColor& top, const QColor& bottom, const QColor& edge) {
        return [top, bottom, edge](QPainter& p, const Ink&) {
            // The gradient runs over the full 17 pixels of the image height; a picture of another
            // height needs this end point and the rectangle below changed along with the size
            // given to Write.
            QLinearGradient gradient(0, 0, 0, 17);
            gradient.setColorAt(0, top);
            gradient.setColorAt(1, bottom);
            p.setPen(QPen(edge, 1));
            p.setBrush(gradient);
            // Inset by half a pixel, so that the 1 wide edge falls on whole pixels: it ends at
            // 59.5 and 16.5 in an image of 60 by 17.
            p.drawRoundedRect(QRectF(0.5, 0.5, 59, 16), 3, 3);
        };
    };
    Write(QStringLiteral("Icon/icon_box01.png"), 60, 17, kNormal,
        box(QColor(66, 66, 66), QColor(46, 46, 46), QColor(24, 24, 24)));
    Write(QStringLiteral("Icon/icon_box02.png"), 60, 17, kNormal,
        box(QColor(84, 110, 140), QColor(58, 78, 102), QColor(127, 184, 237)));
    Write(QStringLiteral("splash.png"), 520, 300, kNormal, [](QPainter& p, const Ink&) {
        QLinearGradient background(0, 0, 0, 300);
        background.setColorAt(0, QColor(58, 60, 66));
        background.setColorAt(1, QColor(24, 24, 26));
        // Covers the whole image, so the splash screen has no transparent parts, unlike the icons.
        p.fillRect(QRect(0, 0, 520, 300), background);
        // A pattern piece on the left, its garment on the right, a seam
        // between them.
        p.setPen(Pen(QColor(127, 184, 237), 2));
        // An alpha of 40 out of 255 leaves just a tint, and the background gradient shows through
        // the piece.
        p.setBrush(QColor(127, 184, 237, 40));
        // The outline used in the icons, enlarged: it spans from about (45, 65) to (129, 149),
        // which leaves the seam starting at x = 135 clear of it.
        p.drawPolygon(PatternOutline(4.2, QPointF(20, 40)));
        QPainterPath dress;
        // The dress is symmetric about x = 410: matching points on its two sides add up to 820,
        // such as 380 and 440 or 350 and 470.
        dress.moveTo(380, 50);
        dress.cubicTo(395, 62, 425, 62, 440, 50);
        dress.lineTo(448, 70);
        dress.lineTo(432, 80);
        dress.lineTo(430, 120);
        dress.lineTo(470, 200);
        dress.cubicTo(430, 214, 390, 214, 350, 200);
        dress.lineTo(390, 120);
        dress.lineTo(388, 80);
        dress.lineTo(372, 70);
        dress.closeSubpath();
        p.setPen(Pen(QColor(230, 230, 230), 2));
        p.setBrush(QColor(200, 90, 80, 150));
        p.drawPath(dress);
        QPen seam = Pen(QColor(255, 196, 96), 2);
        // In pen widths again: 4 units of dash and 6 of gap, which the round caps turn into about
        // 6 and 4.
        seam.setDashPattern({2.0, 3.0});
        p.setPen(seam);
        p.drawLine(QPointF(135, 120), QPointF(330, 120));
        QFont title(QStringLiteral("DejaVu Sans"));
        title.setBold(true);
        title.setPixelSize(34);
        p.setFont(title);
        p.setPen(QColor(236, 236, 236));
        p.drawText(QRectF(0, 208, 520, 44), Qt::AlignCenter, QStringLiteral("Tandrel Keldar 2"));
        QFont line(QStringLiteral("DejaVu Sans"));
        line.setPixelSize(12);
        p.setFont(line);
        p.setPen(QColor(150, 150, 150));
        p.drawText(QRectF(0, 248, 520, 18), Qt::AlignCenter, QStringLiteral("Garments in 3D"));
    });
}

} // namespace

int main(int argc, char** argv)
{
    // Needed before any text is drawn, because Qt's fonts depend on the application object. It
    // also takes the options Qt knows, such as -platform, out of argc and argv, so the count
    // checked next covers the program's own arguments.
    QGuiApplication application(argc, argv);
    // The count is tested first, so argv[2] is read only when it exists. A third argument other
    // than "shell" leaves this false and ends in the usage message with code 2.
    const bool shellOnly = argc == 3 && QByteArray(argv[2]) == "shell";
    if (argc != 2 && !shellOnly) {
        std::fprintf(stderr, "usage: MakeFormIcons <Resources folder> [shell]\n");
        return 2;
    }
    // The path arrives in the system's encoding. A relative one is resolved against the current
    // directory, and missing folders are created as the pictures are written.
    g_Folder = QString::fromLocal8Bit(argv[1]);
    if (shellOnly) {
        DrawShellPictures();
        std::printf("%d pictures written to %s\n", g_Written, qPrintable(g_Folder));
        return 0;
    }
    // The order of the groups is free: each picture has its own image and painter, and the groups
    // share nothing but the folder and the counter. Existing files of the same names are
    // overwritten.
    DrawFileIcons();
    DrawEditIcons();
    DrawGarmentIcons();
    DrawAvatarIcons();
    DrawPatternIcons();
    DrawSeamIcons();
    DrawTextureIcons();
    DrawAnimationIcons();
    DrawSmallPictures();
    DrawShellPictures();
    // Reached only when every picture was saved, since Write ends the program at the first
    // failure.
    std::printf("%d pictures written to %s\n", g_Written, qPrintable(g_Folder));
    return 0;
}
