// SPDX-License-Identifier: MIT
#include "app/labelled_grid.h"

#include <QAction>
#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "app/fitted_font.h"
#include "app/qt_text.h"
#include "app/table_model.h"

namespace tallyforge {

using namespace Qt::StringLiterals;

namespace {
constexpr int kLabelLines = 3;
constexpr int kLabelGap = 4;   // keeps neighbouring headings apart
constexpr int kEdgeGrip = 3;   // how near a column's edge a drag starts
constexpr int kNarrowest = 8;  // a column dragged narrower stays this wide
constexpr int kWidest = 360;   // a column fitted to its content grows no wider
constexpr int kMostMeasuredRows = 100;

// The width a cell of `view` needs to show `text` whole, its margins included.
int NeededWidth(const QAbstractItemView& view, const QString& text) {
    const int margins = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
    return view.fontMetrics().horizontalAdvance(text) + margins + 1;
}

// A cell too narrow for its text shows the whole text as its tooltip.
class ClippedTextTips : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event->type() != QEvent::ToolTip) {
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        }
        const QString text = index.data().toString();
        if (NeededWidth(*view, text) > option.rect.width()) {
            QToolTip::showText(event->globalPos(), text, view, option.rect);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
};

}  // namespace

LabelledGrid::LabelledGrid(const QString& gridName, Table& table, Editing editing, const QString& labelPrefix,
                           const QStringList& labelTexts, QWidget* parent)
    : QWidget(parent),
      m_table(table),
      m_model(new TableModel(table, editing, this)),
      m_view(new QTableView),
      m_strip(new QWidget) {
    m_view->setObjectName(gridName);
    m_view->setModel(m_model);
    // Tab leaves the table for the page's next control; the arrows move between cells.
    m_view->setTabKeyNavigation(false);
    m_view->horizontalHeader()->hide();
    // Row numbers, whose edges also let the user resize the rows.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->setWordWrap(false);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The last column takes the room the others leave, so that the table fills its place.
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->setItemDelegate(new ClippedTextTips(m_view));
    addCopyActions();

    for (qsizetype column = 0; column < labelTexts.size(); ++column) {
        auto* label = new QLabel(m_strip);
        label->setObjectName(labelPrefix + u"Col"_s + QString::number(column + 1) + u"Label"_s);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        m_labels.push_back(label);
        setLabelText(static_cast<int>(column), labelTexts[column]);
    }
    m_strip->setVisible(!m_labels.empty());
    m_strip->setMouseTracking(true);
    m_strip->installEventFilter(this);
    m_labelFont = font();
    m_labelFont.setStretch(QFont::SemiCondensed);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_strip);
    layout->addWidget(m_view);

    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &LabelledGrid::placeLabels);
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this, &LabelledGrid::placeLabels);
    // Only an edit changes single cells; a command's results come back through reload().
    connect(m_model, &QAbstractItemModel::dataChanged, this, &LabelledGrid::edited);
    reload();
}

// The tooltip holds the whole heading also where the column is too narrow for it.
void LabelledGrid::setLabelText(int column, const QString& text) {
    QLabel* label = m_labels.at(static_cast<size_t>(column));
    if (label->text() != text) {
        label->setText(text);
        m_labelsChanged = true;
    }
    label->setToolTip(text);
}

// Widths the user dragged stay until a command sets other widths or headings.
void LabelledGrid::setRowLabel(int row, const QString& label) {
    m_model->setRowLabel(row, label);
}

void LabelledGrid::reload() {
    m_model->reload();
    if (fittedWidths() != m_appliedWidths || m_labelsChanged) {
        applyWidths();
    }
    alignHeadings();
    placeLabels();
}

// The rows the view shows from its top, as many as fit, or the first rows before it is laid out.
std::pair<int, int> LabelledGrid::measuredRows() const {
    const int first = std::max(0, m_view->rowAt(0));
    const int shown =
        m_view->viewport()->height() / std::max(1, m_view->verticalHeader()->defaultSectionSize()) + 1;
    return {first, std::min(m_table.rowCount(), first + std::min(shown, kMostMeasuredRows))};
}

// Each column at least at the table's width, and as wide as the shown rows' texts, up to a
// bound.
std::vector<int> LabelledGrid::fittedWidths() const {
    const auto [first, end] = measuredRows();
    std::vector<int> widths;
    for (int column = 0; column < m_table.colCount(); ++column) {
        int width = m_table.colWidth(column);
        for (int row = first; row < end; ++row) {
            const CellText text = m_table.cell(column, row);
            width = std::max(width, std::min(kWidest, NeededWidth(*m_view, ToQString(text))));
        }
        widths.push_back(width);
    }
    return widths;
}

// A heading over a column of numbers stands at its right, as the numbers do.
void LabelledGrid::alignHeadings() {
    const auto [first, end] = measuredRows();
    for (int column = 0; column < static_cast<int>(m_labels.size()); ++column) {
        bool numbers = column < m_table.colCount() && first < end;
        for (int row = first; row < end && numbers; ++row) {
            const QModelIndex index = m_model->index(row, column);
            numbers = index.data().toString().isEmpty() ||
                      (index.data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight) != 0;
        }
        m_labels[static_cast<size_t>(column)]->setAlignment((numbers ? Qt::AlignRight : Qt::AlignLeft) |
                                                            Qt::AlignBottom);
    }
}

void LabelledGrid::copySelection() {
    QGuiApplication::clipboard()->setText(
        m_model->tabSeparatedText(m_view->selectionModel()->selectedIndexes()));
}

// The view's own copy takes only the current cell; these act while the view has the focus,
// so that an open cell editor keeps its own.
void LabelledGrid::addCopyActions() {
    auto* copy = new QAction(tr("Copy"), m_view);
    copy->setShortcut(QKeySequence::Copy);
    connect(copy, &QAction::triggered, this, &LabelledGrid::copySelection);
    auto* selectAll = new QAction(tr("Select All"), m_view);
    selectAll->setShortcut(QKeySequence::SelectAll);
    connect(selectAll, &QAction::triggered, m_view, &QTableView::selectAll);
    for (QAction* action : {copy, selectAll}) {
        action->setShortcutContext(Qt::WidgetShortcut);
        m_view->addAction(action);
    }
    m_view->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void LabelledGrid::applyWidths() {
    m_appliedWidths = fittedWidths();
    for (int column = 0; column < m_table.colCount(); ++column) {
        m_view->setColumnWidth(column, m_appliedWidths[static_cast<size_t>(column)]);
    }
    m_labelsChanged = false;
    widenForHeadings();
}

// The view's width that the columns at the table's widths, or the headings over columns
// still to come, leave unused; the vertical scroll bar is counted as shown.
int LabelledGrid::roomBesideColumns() const {
    int room = m_view->width() - 2 * m_view->frameWidth() - m_view->verticalHeader()->sizeHint().width() -
               m_view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_view);
    const int labelledColumns = std::max(m_table.colCount(), static_cast<int>(m_labels.size()));
    for (int column = 0; column < labelledColumns; ++column) {
        room -= m_table.colWidth(column);
    }
    return room;
}

// A column too narrow for its heading on one line is shown wider while that room lasts; the
// table keeps its widths. The last heading may use the strip to its end anyway.
void LabelledGrid::widenForHeadings() {
    int room = roomBesideColumns();
    const QFontMetricsF metrics(m_labelFont);
    const int widened = std::min(m_table.colCount(), static_cast<int>(m_labels.size()) - 1);
    for (int column = 0; column < widened; ++column) {
        const int needed =
            static_cast<int>(std::ceil(metrics.horizontalAdvance(m_labels[column]->text()))) + kLabelGap + 1;
        const int extra = needed - m_view->columnWidth(column);
        if (extra > 0 && extra <= room) {
            m_view->setColumnWidth(column, needed);
            room -= extra;
        }
    }
}

int LabelledGrid::viewportLeft() const {
    return m_view->viewport()->mapTo(this, QPoint(0, 0)).x() - m_strip->x();
}

int LabelledGrid::columnEdgeAt(int x) const {
    for (int column = 0; column < m_table.colCount(); ++column) {
        const int right =
            viewportLeft() + m_view->columnViewportPosition(column) + m_view->columnWidth(column);
        if (std::abs(x - right) <= kEdgeGrip) {
            return column;
        }
    }
    return -1;
}

bool LabelledGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_strip) {
        return QWidget::eventFilter(watched, event);
    }
    const auto x = [event] { return static_cast<QMouseEvent*>(event)->position().toPoint().x(); };
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            m_resizedColumn = columnEdgeAt(x());
            return m_resizedColumn >= 0;
        case QEvent::MouseMove:
            if (m_resizedColumn >= 0) {
                const int left = viewportLeft() + m_view->columnViewportPosition(m_resizedColumn);
                m_view->setColumnWidth(m_resizedColumn, std::max(kNarrowest, x() - left));
                return true;
            }
            m_strip->setCursor(columnEdgeAt(x()) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
            return false;
        case QEvent::MouseButtonRelease:
            m_resizedColumn = -1;
            return false;
        default:
            return false;
    }
}

void LabelledGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (event->size().width() != event->oldSize().width()) {
        applyWidths();
    }
    placeLabels();
}

void LabelledGrid::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    placeLabels();
}

// A label over a column the table does not have (yet) continues the row of columns at that
// column's stored width, so the designed headings stand where the columns will come. The
// last label may use the strip up to its end.
void LabelledGrid::placeLabels() {
    const int stripLeft = viewportLeft();
    std::vector<QRect> places;
    int left = stripLeft;
    for (size_t column = 0; column < m_labels.size(); ++column) {
        const int index = static_cast<int>(column);
        const bool shown = index < m_table.colCount();
        if (shown) {
            left = stripLeft + m_view->columnViewportPosition(index);
        }
        int width = shown ? m_view->columnWidth(index) : m_table.colWidth(index);
        if (column + 1 == m_labels.size()) {
            width = std::max(width, m_strip->width() - left);
        }
        places.emplace_back(left, 0, width - kLabelGap, 0);
        left += width;
    }
    fitLabels(places);
}

// The headings share one font, small enough for each to fit over its column in at most three
// lines, as "Subbench1" has to over a column of 62 pixels. The strip is as high as the
// longest heading needs.
void LabelledGrid::fitLabels(const std::vector<QRect>& places) {
    const auto wrapped = [this, &places](const QFontMetricsF& metrics, size_t label) {
        return metrics.boundingRect(QRectF(0, 0, places[label].width(), 1e6), Qt::TextWordWrap,
                                    m_labels[label]->text());
    };
    const qreal mostHeight = kLabelLines * QFontMetricsF(m_labelFont).lineSpacing();
    const QFont fitted = ShrinkUntilFits(m_labelFont, [&](const QFont& font) {
        const QFontMetricsF metrics(font);
        for (size_t label = 0; label < m_labels.size(); ++label) {
            const QRectF needed = wrapped(metrics, label);
            if (needed.width() > places[label].width() || needed.height() > mostHeight) {
                return false;
            }
        }
        return true;
    });

    const QFontMetricsF metrics(fitted);
    qreal height = metrics.lineSpacing();
    for (size_t label = 0; label < m_labels.size(); ++label) {
        height = std::max(height, wrapped(metrics, label).height());
    }
    const int stripHeight = static_cast<int>(std::ceil(height));
    if (m_strip->height() != stripHeight) {
        m_strip->setFixedHeight(stripHeight);
    }
    for (size_t label = 0; label < m_labels.size(); ++label) {
        if (m_labels[label]->font() != fitted) {
            m_labels[label]->setFont(fitted);
        }
        m_labels[label]->setGeometry(places[label].adjusted(0, 0, 0, stripHeight));
    }
}

}  // namespace tallyforge
