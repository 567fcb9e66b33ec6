// Draws the editor's pictures: the icon at each size the desktop asks for and the logo (a football on a green
// shield), and the large picture of the start window (a pitch at dusk). Run once by hand when a picture changes:
//   g++ -std=c++20 -fPIC draw_pictures.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/draw && /tmp/draw .
// The PNG files it writes are committed beside it.

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <cmath>

namespace {

// A football: a white disc with a dark pentagon in the middle and five around it, cut by the edge.
void drawBall(QPainter& p, QPointF centre, double radius)
{
    p.save();
    QRadialGradient shine(centre - QPointF(radius * 0.35, radius * 0.35), radius * 1.6);
    shine.setColorAt(0, Qt::white);
    shine.setColorAt(1, QColor(200, 205, 210));
    p.setPen(QPen(QColor(30, 30, 30), radius * 0.06));
    p.setBrush(shine);
    p.drawEllipse(centre, radius, radius);
    QPainterPath clip;
    clip.addEllipse(centre, radius, radius);
    p.setClipPath(clip);
    p.setBrush(QColor(30, 30, 30));
    auto pentagon = [&](QPointF c, double r, double turn) {
        QPolygonF poly;
        for (int k = 0; k < 5; ++k) {
            const double a = turn + k * 2 * M_PI / 5;
            poly << c + QPointF(r * std::sin(a), -r * std::cos(a));
        }
        p.drawPolygon(poly);
    };
    pentagon(centre, radius * 0.32, 0);
    for (int k = 0; k < 5; ++k) {
        const double a = k * 2 * M_PI / 5;
        pentagon(centre + QPointF(radius * 0.9 * std::sin(a), -radius * 0.9 * std::cos(a)), radius * 0.3, M_PI / 5);
    }
    p.restore();
}

QImage logo(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    QPainterPath shield;
    shield.moveTo(s * 0.5, s * 0.04);
    shield.lineTo(s * 0.92, s * 0.16);
    shield.cubicTo(s * 0.92, s * 0.62, s * 0.75, s * 0.84, s * 0.5, s * 0.97);
    shield.cubicTo(s * 0.25, s * 0.84, s * 0.08, s * 0.62, s * 0.08, s * 0.16);
    shield.closeSubpath();
    QLinearGradient green(0, 0, 0, s);
    green.setColorAt(0, QColor(46, 160, 67));
    green.setColorAt(1, QColor(20, 90, 40));
    p.setPen(QPen(QColor(240, 200, 60), s * 0.04));
    p.setBrush(green);
    p.drawPath(shield);
    drawBall(p, QPointF(s * 0.5, s * 0.5), s * 0.25);
    return img;
}

QImage pitch(int width, int height)
{
    QImage img(width, height, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height * 0.45);
    sky.setColorAt(0, QColor(25, 35, 80));
    sky.setColorAt(1, QColor(230, 130, 70));
    p.fillRect(QRectF(0, 0, width, height * 0.45), sky);
    // Stripes of grass, narrowing towards the horizon.
    for (int k = 0; k < 8; ++k) {
        const double y0 = height * (0.45 + 0.55 * std::pow(k / 8.0, 1.6));
        const double y1 = height * (0.45 + 0.55 * std::pow((k + 1) / 8.0, 1.6));
        p.fillRect(QRectF(0, y0, width, y1 - y0 + 1), k % 2 ? QColor(40, 140, 55) : QColor(50, 160, 65));
    }
    p.setPen(QPen(QColor(245, 245, 245), 2));
    p.setBrush(Qt::NoBrush);
    const double horizon = height * 0.45;
    p.drawLine(QPointF(width * 0.1, height), QPointF(width * 0.35, horizon + 6));
    p.drawLine(QPointF(width * 0.9, height), QPointF(width * 0.65, horizon + 6));
    p.drawLine(QPointF(width * 0.35, horizon + 6), QPointF(width * 0.65, horizon + 6));
    p.drawEllipse(QPointF(width * 0.5, height * 0.72), width * 0.18, height * 0.07);
    // Floodlights.
    for (double x : {0.12, 0.88}) {
        p.setPen(QPen(QColor(60, 60, 70), 3));
        p.drawLine(QPointF(width * x, horizon + 10), QPointF(width * x, height * 0.12));
        p.setBrush(QColor(255, 250, 210));
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(width * x - 9, height * 0.09, 18, 8));
    }
    drawBall(p, QPointF(width * 0.5, height * 0.86), width * 0.09);
    return img;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    // Each size drawn on its own rather than scaled, so that the small ones keep their lines sharp.
    bool ok = logo(64).save(dir + "/logo.png") && pitch(160, 240).save(dir + "/start-picture.png");
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        ok = ok && logo(size).save(QStringLiteral("%1/icons/velmora-editor-%2.png").arg(dir).arg(size));
    return ok ? 0 : 1;
}
