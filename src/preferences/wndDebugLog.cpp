#include "preferences/wndDebugLog.h"

#include "base/DebugLog.h"
#include "base/ProductText.h"
#include "controls/NSToolbarTVL.h"
#include "controls/SidebarListbox.h"
#include "files/FolderDialogOptionsTVL.h"
#include "files/FolderItemExtension.h"
#include "ui/InterfacePictures.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 400;
constexpr int kMinimumSize = 64;

} // namespace

wndDebugLog::wndDebugLog(QWidget* parent) : WindowTVL(parent)
{
    SetUpFrameTVL(FrameType::Document, QStringLiteral("Debug Log"), true, true, true);
    InstallMenuBarTVL();
    SetSizesTVL(QSize(kMinimumSize, kMinimumSize), QSize(kWidth, kHeight));

    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(content);

    m_list = new SidebarListbox(content);
    m_list->setObjectName(QStringLiteral("lstLog"));
    m_list->SetColumnCount(1);
    m_list->SetColumnWidths(QString());
    m_list->SetHasHeader(false);
    m_list->SetHeadingIndex(-1);
    m_list->SetDefaultRowHeight(24);
    m_list->SetFontName(QStringLiteral("System"));
    m_list->SetFontSize(0);
    m_list->SetCellTextFont(QString());
    m_list->SetCellFontSize(0);
    m_list->SetBackgroundStyle(SidebarListbox::StyleStriped);
    m_list->SearchOnKeydown = true;
    m_list->DefaultSearchColumn = 0;
    m_list->CustomRowPictureColumn = -1;
    m_list->SetRowSelectionType(0);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows that end in an ellipsis show their whole line as a tooltip.
    m_list->viewport()->installEventFilter(this);
    layout->addWidget(m_list, 1);
    m_list->setFocus();

    m_toolbar = new CrossToolbarTVL(this);
    m_toolbar->Scaling = 0;
    connect(m_toolbar, &CrossToolbarTVL::Action, this,
            [this](const CrossToolbarItemPtr& item) { xToolbar_Action(item ? item->Identifier : QString()); });
    m_toolbarWin = new FWToolbarTVL(this);
    // Kept over the game like the program's other windows; it places itself.
    BelongToOwnerTVL();
}

void wndDebugLog::Opening()
{
    // Only the toolbar's display mode and size are read from here; the window
    // always opens at its own size in the middle of the main screen.
    const WindowPrefs prefs = CoreBasicUI::GetPrefsWindowValue(QStringLiteral("WindowDebugLog"));
    using Item = CrossToolbarItemTVL;
    const QList<CrossToolbarItemPtr> items{
        std::make_shared<Item>(QStringLiteral("btnExport"), QStringLiteral("Save As..."), QVariant(),
                               PictureTVL(picToolbarExportModern(), picToolbarExportModern2x()), std::nullopt,
                               Item::StylePushButton, true, false),
        std::make_shared<Item>(QString(), QString(), QVariant(), std::nullopt, std::nullopt,
                               Item::StyleFlexibleSpace, true, false),
        std::make_shared<Item>(QStringLiteral("btnClear"), QStringLiteral("Clear Log"), QVariant(),
                               PictureTVL(picToolbarDeleteModern(), picToolbarDeleteModern2x()), std::nullopt,
                               Item::StylePushButton, true, false),
    };
    m_toolbar->CreateToolbar(m_toolbarWin, QStringLiteral("CF:WindowDebugLog"), false, false,
                             int(prefs.ToolbarViewMode), int(prefs.ToolbarViewSize), true, items);
    // The menu bar and the toolbar sit above the list, which keeps its own 600 by 400.
    int above = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    if (m_toolbar->xMacToolbar)
        above += m_toolbar->xMacToolbar->sizeHint().height();
    resize(kWidth, kHeight + above);
    SetWindowCenterTVL();
}

void wndDebugLog::ConfigureControls()
{
    m_list->AddAllRows(CoreBasicUI::DebugLogLinesTakingPending());
}

void wndDebugLog::AddLog(const QString& line)
{
    m_list->AddRowAt(0, line, 0);
    while (m_list->RowCount() > kMaxRows)
        m_list->RemoveAt(m_list->LastRowIndex());
}

void wndDebugLog::xToolbar_Action(const QString& identifier)
{
    if (identifier == QLatin1String("btnExport")) {
        const QString file = FolderItemExtension::GetSaveFileTVL(
            QStringLiteral("Save Debug Log"), QString(),
            QStringLiteral("Debug Log for ") + ProductText::kTitle + QStringLiteral(".txt"), QString());
        if (file.isEmpty())
            return;
        FolderItemExtension::SaveInfoToFileTVL(file, CoreBasicUI::DebugLogLines().join(QLatin1Char('\n')), true,
                                               false);
    } else if (identifier == QLatin1String("btnClear")) {
        // Lines logged just before the click and not shown yet are not lost:
        // the timer still puts them into the emptied list.
        CoreBasicUI::DebugLogClearDelivered();
        m_list->RemoveAllRows();
    } else {
        QApplication::beep();
    }
}

bool wndDebugLog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip || !m_list || watched != m_list->viewport())
        return WindowTVL::eventFilter(watched, event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const qint64 row = m_list->RowFromXY(help->pos().x(), help->pos().y());
    if (row < 0 || !m_list->CellTextIsCutTVL(row, 0)) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // The tooltip goes when the pointer leaves the row.
    const QRect rowArea(0, int((row - m_list->ScrollPosition()) * m_list->RowHeight()), m_list->viewport()->width(),
                        int(m_list->RowHeight()));
    QToolTip::showText(help->globalPos(), RowTooltipText(m_list->CellTextAt(row, 0)), m_list->viewport(), rowArea);
    return true;
}

QString wndDebugLog::RowTooltipText(const QString& line)
{
    QString shown = line.left(kMaxTooltipCharacters);
    qsizetype breaks = 0;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown.at(i) == QLatin1Char('\n') && ++breaks == kMaxTooltipLines) {
            shown.truncate(i);
            break;
        }
    }
    if (shown.size() < line.size()) {
        if (!shown.isEmpty() && shown.back().isHighSurrogate())
            shown.chop(1);
        shown += QChar(0x2026);
    }
    // A long run without a space (a path, a hex dump) may break anywhere: a
    // zero-width space every so often gives the tooltip's wrapping a place to.
    constexpr qsizetype kLongestRun = 60;
    QString breakable;
    breakable.reserve(shown.size() + shown.size() / kLongestRun);
    qsizetype run = 0;
    for (const QChar c : shown) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > kLongestRun && !c.isLowSurrogate()) {
            breakable += QChar(0x200B);
            run = 1;
        }
        breakable += c;
    }
    // Always rich text, escaped: a line holding markup is shown as it is, and
    // long lines wrap instead of running off the screen.
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + breakable.toHtmlEscaped() + QStringLiteral("</p>");
}

namespace CoreBasicUI {

void InstallDebugLogWindow()
{
    Services().newDebugLogWindow = [] { return new wndDebugLog; };
}

} // namespace CoreBasicUI
