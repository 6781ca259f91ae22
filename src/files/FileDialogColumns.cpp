#include "files/FileDialogColumns.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QRect>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace FolderItemExtension {

namespace {

// The columns of the detail view: a file's name, its size, its type and its
// time.
constexpr int kNameColumn = 0;
constexpr int kTypeColumn = 2;
constexpr int kDateModifiedColumn = 3;

// A saved game's type as the installed desktop gives it ("Zorvath II Saved
// Game") and a modification time with its hour are wider than Qt's first
// widths, and a saved game's name is often wider than the name column. Qt
// hands each dialog the widths the one before it left (its saved header
// state), and the view does not stretch its columns with the dialog: fitted
// once, the next dialog of the run opened narrower, with the time cut and
// scrolled out of view. So every dialog fits its columns again, each time a
// folder is shown and each time the view changes size: the type and the time
// as wide as what they hold, the name as wide as its longest or as the rest of
// the view, growing the dialog for it as far as its screen allows when the
// dialog opens or shows a folder; what cannot be had the name gives up, down
// to a third of the view. A column the person resized is theirs for as long
// as the dialog is open.
class DetailColumnFitter : public QObject {
public:
    DetailColumnFitter(QTreeView* view, QFileSystemModel* model)
        : QObject(view)
        , view_(view)
        , model_(model)
        , header_(view->header())
    {
        // The model reports a folder as loaded whenever it has read one: the
        // folders that the name field's completion lists as a path is typed,
        // and the folder shown again when it reads its files' details anew.
        // Only the first report of the folder the view shows may grow the
        // dialog: grown at every report, the dialog took back the width the
        // person had given it as they typed a path. A folder read before it
        // was entered (its path typed) is not reported again, so each folder
        // entered is also fitted as soon as the view shows it.
        connect(model, &QFileSystemModel::rootPathChanged, this, [this] {
            grownForFolder_ = false;
            QTimer::singleShot(0, this, [this] { folderShown(); });
        });
        connect(model, &QFileSystemModel::directoryLoaded, this, [this](const QString& folder) {
            if (QDir::cleanPath(folder) == QDir::cleanPath(model_->rootPath()))
                folderShown();
        });
        connect(header_, &QHeaderView::sectionResized, this, [this](int column) {
            if (!fitting_ && pressedOnHeader_)
                resizedByPerson_.insert(column);
        });
        header_->viewport()->installEventFilter(this);
        view_->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == header_->viewport()) {
            // A section changes size under the mouse only while a button is
            // down on the header: dragged, or double-clicked to fit.
            if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
                pressedOnHeader_ = true;
            else if (event->type() == QEvent::MouseButtonRelease)
                pressedOnHeader_ = false;
        } else if (event->type() == QEvent::Show) {
            fit(MayGrow::Yes);
        } else if (event->type() == QEvent::Resize) {
            // The person sizing the dialog sets its width: it is not grown
            // back.
            fit(MayGrow::No);
        }
        return false;
    }

private:
    enum class MayGrow { No, Yes };

    int wantedWidth(int column) const
    {
        // QTreeView hides the measure its own resizeColumnToContents takes.
        const QAbstractItemView* items = view_;
        return std::max(items->sizeHintForColumn(column), header_->sectionSizeHint(column));
    }

    // The folder the view shows has its files: the first time, the dialog
    // may grow for them.
    void folderShown()
    {
        fit(grownForFolder_ ? MayGrow::No : MayGrow::Yes);
        grownForFolder_ = grownForFolder_ || (view_->isVisible() && model_->rowCount(view_->rootIndex()) > 0);
    }

    void fit(MayGrow mayGrow)
    {
        // A hidden view (the list view is shown) has no width to fit to yet.
        if (fitting_ || !view_->isVisible())
            return;
        const QScopedValueRollback<bool> guard(fitting_, true);
        for (const int column : {kTypeColumn, kDateModifiedColumn}) {
            if (!resizedByPerson_.contains(column) && wantedWidth(column) > view_->columnWidth(column))
                view_->setColumnWidth(column, wantedWidth(column));
        }
        if (resizedByPerson_.contains(kNameColumn))
            return;
        const int others = header_->length() - header_->sectionSize(kNameColumn);
        int room = view_->viewport()->width();
        int name = std::max(wantedWidth(kNameColumn), room - others);
        // The view takes the window's new width with the next layout; the
        // name is given it now.
        if (others + name > room && mayGrow == MayGrow::Yes)
            room += growWindow(others + name - room);
        if (others + name > room)
            name = std::max(room / 3, room - others);
        view_->setColumnWidth(kNameColumn, name);
    }

    // Widens the shown window by `wanted` or as far as its screen allows, and
    // returns by how much. A window grown where it stood could reach past the
    // screen's right edge, with the time and the dialog's buttons out of
    // sight, as no window manager need keep it on the screen: it moves left
    // by what it would pass the edge.
    int growWindow(int wanted)
    {
        QWidget* window = view_->window();
        const QScreen* screen = window->screen();
        if (!window->isVisible() || !screen)
            return 0;
        const QRect available = screen->availableGeometry();
        const QRect frame = window->frameGeometry();
        const int grow = std::clamp(wanted, 0, std::max(0, available.width() - frame.width()));
        if (grow == 0)
            return 0;
        window->resize(window->width() + grow, window->height());
        if (const int over = frame.right() + grow - available.right(); over > 0)
            window->move(std::max(available.left(), frame.left() - over), frame.top());
        return grow;
    }

    QTreeView* view_;
    QFileSystemModel* model_;
    QHeaderView* header_;
    QSet<int> resizedByPerson_;
    bool pressedOnHeader_ = false;
    bool grownForFolder_ = false;
    bool fitting_ = false;
};

} // namespace

void FitDetailColumns(QFileDialog& dialog)
{
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (view && model)
        new DetailColumnFitter(view, model); // a child of the view, it goes with it
}

} // namespace FolderItemExtension
