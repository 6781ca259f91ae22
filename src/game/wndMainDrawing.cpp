// Drawing the scene view, the compass, the health bar and the toolbar into the
// window's picture buffers; the canvases only copy a finished buffer.
#include "game/wndMain.h"

#include "core/CoreBasicUI.h"
#include "core/CorePreferences.h"
#include "files/FolderItemExtension.h"
#include "game/CoreEngine.h"
#include "game/SavedGame.h"
#include "game/ScenePictureCache.h"
#include "game/data/SceneLayout.h"
#include "ui/ExtensionGraphics.h"
#include "ui/InterfacePictures.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

// Overlays of items that lie in a scene until taken: drawn while the slot
// holds none of the names.
struct ItemOverlay {
    int pictureId;
    qint64 sceneId;
    int slot;
    QStringList takenNames;
};

const ItemOverlay kItemOverlays[] = {
    {101, 1004, 0, {QStringLiteral("Hammer")}},
    {201, 4004, 1, {QStringLiteral("Alien Device")}},
    {301, 9002, 2, {QStringLiteral("Empty Mug"), QStringLiteral("Filled Mug")}},
    {401, 11013, 3, {QStringLiteral("Gun"), QStringLiteral("Loaded Gun")}},
    {501, 11013, 3, {QStringLiteral("Loaded Gun")}},
    {601, 32001, 5, {QStringLiteral("Key Card")}},
};

// Whether the saved flag of that name is set; false for any other name.
bool SavedFlagIsSet(const GameState& state, const QString& name)
{
    for (const SavedGame::Field& field : SavedGame::Fields()) {
        if (name != QLatin1String(field.element))
            continue;
        const auto flag = std::get_if<bool GameState::*>(&field.member);
        return flag && state.**flag;
    }
    return false;
}

// The picture of the current scene as the game stands. A scene looks
// otherwise once something has happened there (the drones knocked out, the
// power cut): the layout names each later picture with the saved flag that
// brings it, and the last whose flag is set is drawn. The scene, and so what a
// save stores, stays the same.
QVariant ScenePictureId(const GameState& state)
{
    QVariant id = QVariant::fromValue(state.SceneID);
    if (const GameData::SceneInfo* scene = GameData::SceneLayout::Installed().Scene(state.SceneID)) {
        for (const GameData::SceneState& later : scene->states) {
            if (SavedFlagIsSet(state, later.when))
                id = later.pictureId;
        }
    }
    return id;
}

QFont GameFont(int pixelSize)
{
    QFont font;
    font.setFamilies({QStringLiteral("Lucida Grande"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixelSize);
    font.setBold(false);
    return font;
}

QImage NewBuffer(QSize points, int scale)
{
    QImage img(points * scale, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

} // namespace

namespace {

// The file names a picture id may have at a scale, in the order they are tried.
QStringList PictureCandidates(const QString& idText, int scale)
{
    QString stem = QStringLiteral("imgSceneID") + idText;
    stem.replace(QLatin1Char('-'), QLatin1Char('_'));
    QStringList candidates;
    if (scale > 1)
        candidates << stem + QStringLiteral("@2x.png") << stem + QStringLiteral("@2x.jpg");
    candidates << stem + QStringLiteral(".png") << stem + QStringLiteral(".jpg");
    return candidates;
}

} // namespace

void wndMain::ReadTitlePicturesAhead(double scaleFactor)
{
    const int scale = scaleFactor == 1.0 ? 1 : 2;
    InterfacePictures::ReadAhead(QStringLiteral("picMainBackground"));
    if (scale > 1)
        InterfacePictures::ReadAhead(QStringLiteral("picMainBackground2x"));
    InterfacePictures::ReadAhead(QStringLiteral("picGameCursor2x"));
    // The title scene and the toolbar, each from the file GetPicture will take.
    for (const char* id : {"2", "5"}) {
        for (const QString& name : PictureCandidates(QString::fromLatin1(id), scale)) {
            const QString file = FolderItemExtension::GetLocalSupportFileTVL(false, {QStringLiteral("Scenes"), name});
            if (!file.isEmpty()) {
                ScenePictureCache::ReadAhead(file);
                break;
            }
        }
    }
}

QImage wndMain::GetPicture(const QVariant& id, int scale)
{
    const QString idText = id.toString();
    for (const QString& name : PictureCandidates(idText, scale)) {
        const QString file = FolderItemExtension::GetLocalSupportFileTVL(false, {QStringLiteral("Scenes"), name});
        if (file.isEmpty())
            continue;
        const QImage found = ScenePictureCache::Load(file);
        if (found.isNull())
            continue;
        if (scale == 1 || name.contains(QStringLiteral("@2x")))
            return found;
        return found.scaled(found.size() * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

    CoreBasicUI::MsgBoxTVL("Cannot find the scene file: " + idText + "\n\n" + CoreEngine::kReinstallSentence);
    const QSize view = game_ ? game_->size() : QSize(587, 383);
    return NewBuffer(view, scale);
}

std::shared_ptr<PictureTVL> wndMain::WrapBuffer(const QImage& img, int scale) const
{
    // Only the half the buffer was built at is kept: the other is drawn from
    // it if the window ever paints at the other scale, which spares scaling a
    // copy on every redraw that is almost never shown.
    auto buffer = std::make_shared<PictureTVL>();
    (scale == 1 ? buffer->Pic : buffer->Pic2x) = img;
    return buffer;
}

void wndMain::PaintBuffer(QPainter& p, const std::shared_ptr<PictureTVL>& buffer) const
{
    if (!buffer)
        return;
    // Between whole display scales (1.25, 1.5) the buffers are built at scale 2;
    // their 2x half shrunk to the canvas by the painter stays sharp, where the
    // 1x half would be enlarged.
    const double factor = ScaleFactor();
    if (factor > 1.0 && factor != std::floor(factor) && !buffer->Pic2x.isNull()) {
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(0, 0, buffer->Pic2x.width() / 2.0, buffer->Pic2x.height() / 2.0), buffer->Pic2x);
        p.restore();
        return;
    }
    ExtensionGraphics::DrawPictureTVL(p, *buffer, 0, 0, int(ScaleFactor()));
}

void wndMain::RedrawGame()
{
    const int s = BufferScale();
    QImage img = NewBuffer(game_->size(), s);

    if (saveKilledSecurity && SceneID == -1002)
        SceneID = -1202;
    if (saveBothKilled && SceneID == -2004)
        SceneID = -2304;

    {
        QPainter p(&img);
        p.drawImage(QPoint(0, 0), GetPicture(ScenePictureId(*this), s));

        const QString digits = QString::number(SceneID);
        const QString lastTwo = digits.right(2);
        static const char* const kDirections[] = {"North", "East", "South", "West"};
        static const char* const kEndings[] = {"01", "02", "03", "04"};
        for (int i = 0; i < 4; ++i) {
            if (lastTwo == QLatin1String(kEndings[i]))
                CompassDir = QLatin1String(kDirections[i]);
        }

        for (const ItemOverlay& overlay : kItemOverlays) {
            if (SceneID != overlay.sceneId)
                continue;
            if (overlay.takenNames.contains(saveItem[overlay.slot], Qt::CaseInsensitive))
                continue;
            p.drawImage(QPoint(0, 0), GetPicture(overlay.pictureId, s));
        }
    }

    CurrentPicture = WrapBuffer(img, s);
    game_->update();
    RedrawHealth();
    RedrawToolbar();
}

void wndMain::RedrawToolbar()
{
    const int s = BufferScale();
    QImage img = NewBuffer(toolbar_->size(), s);
    const int W = img.width();
    {
        QPainter p(&img);
        p.drawImage(QPoint(0, 0), GetPicture(5, s));

        // Compass in the top right corner; the needle points to where North
        // lies as the player sees it.
        const int X0 = W - 56 * s;
        const int Y0 = 5 * s;
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(0, 160, 0), 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(X0 + 0.5, Y0 + 0.5, 51 * s - 1, 51 * s - 1));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0));
        p.drawEllipse(QRectF(X0 + s, Y0 + s, 49 * s, 49 * s));
        p.setBrush(Qt::NoBrush);
        p.setRenderHint(QPainter::Antialiasing, false);

        struct Needle {
            const char* dir;
            int l1[4];
            int l2[4];
        };
        static const Needle kNeedles[] = {
            {"north", {26, 1, 26, 26}, {27, 1, 26, 26}},
            {"east", {1, 25, 26, 26}, {1, 26, 26, 26}},
            {"south", {26, 26, 25, 49}, {26, 26, 26, 49}},
            {"west", {25, 25, 49, 25}, {25, 25, 49, 26}},
        };
        p.setPen(QPen(QColor(200, 0, 0), s, Qt::SolidLine, Qt::SquareCap));
        for (const Needle& n : kNeedles) {
            if (CompassDir.compare(QLatin1String(n.dir), Qt::CaseInsensitive) != 0)
                continue;
            p.drawLine(X0 + n.l1[0] * s, Y0 + n.l1[1] * s, X0 + n.l1[2] * s, Y0 + n.l1[3] * s);
            p.drawLine(X0 + n.l2[0] * s, Y0 + n.l2[1] * s, X0 + n.l2[2] * s, Y0 + n.l2[3] * s);
        }

        const QRect bar = WindowRect(toolbar_);
        p.setFont(GameFont(11 * s));
        const QFontMetricsF fm(p.font());

        const QString score = QStringLiteral("Score: ") + QString::number(saveIQPoints)
                              + QStringLiteral("/1550");
        const QRect box = WindowRect(score_);
        const double textWidth = fm.horizontalAdvance(score);
        const double x = s * (box.left() + box.width()) - textWidth - 4 * s - s * bar.left();
        const double y = (s * box.height() - fm.height()) / 2 + s * (box.top() - bar.top()) + fm.ascent();
        p.setPen(QColor(0, 0, 0));
        p.drawText(QPointF(x, y), score);

        p.setPen(QColor(0, 200, 0));
        for (int i = 0; i < GameState::kShownItemSlots; ++i) {
            if (saveItem[i].isEmpty())
                continue;
            const QRect itemBox = WindowRect(items_[i]);
            const double ix = s * (itemBox.left() - bar.left());
            const double iy = (s * itemBox.height() - fm.height()) / 2
                              + s * (itemBox.top() - bar.top()) + fm.ascent();
            p.drawText(QPointF(ix, iy), saveItem[i]);
        }
    }
    CurrentToolbar = WrapBuffer(img, s);
    toolbar_->update();
}

void wndMain::RedrawHealth()
{
    const int s = BufferScale();
    QImage img = NewBuffer(health_->size(), s);
    const int W = img.width();
    const int H = img.height();
    {
        QPainter p(&img);
        p.fillRect(QRect(0, 0, W, H), QColor(90, 0, 0));
        // The green part hangs from the top; out-of-range health is clipped.
        const double green = double(H) * double(saveHealth) / 100.0;
        if (green > 0)
            p.fillRect(QRectF(0, 0, W, std::min<double>(green, H)), QColor(0, 200, 0));
        for (int y = 0; y <= s * health_->height(); y += 2 * s)
            p.fillRect(QRect(0, y, W, s), QColor(0, 100, 0));
    }
    CurrentHealth = WrapBuffer(img, s);
    health_->update();
}
