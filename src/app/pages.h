#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <string>
#include <vector>

#include "app/controls.h"
#include "core/workspace.h"

class QBoxLayout;
class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QTextEdit;

namespace tallyforge {

class LabelledGrid;

// A page of the main window's page control. Its controls are bound to the workspace tables
// and fields they show, and refresh() shows them again. Its buttons are wired by the main
// window, by name.
class WorkspacePage : public QWidget {
    Q_OBJECT

public:
    explicit WorkspacePage(QWidget* parent = nullptr) : QWidget(parent) {}

    void refresh();

    LabelledGrid* addGrid(const QString& name, Table& table, Editing editing, const QString& labelPrefix,
                          const QStringList& labels);
    // The grid's label over `column` shows `text`.
    void bindLabel(LabelledGrid& grid, int column, const std::string& text);
    // An editable field writes what the user types back into `text`.
    QLineEdit* addField(QBoxLayout& layout, const QString& name, const QString& caption, std::string& text,
                        Editing editing = Editing::Off);
    QTextEdit* addTextBox(const QString& name, const std::vector<std::string>& lines);
    // The item the user picks goes into `choice`, counted from 0.
    QGroupBox* addRadioGroup(const QString& name, const QString& caption, const QStringList& items,
                             int& choice);

private:
    struct BoundLabel {
        LabelledGrid* grid;
        int column;
        const std::string* text;
    };
    struct BoundField {
        QLineEdit* field;
        const std::string* text;
    };
    struct BoundBox {
        QTextEdit* box;
        const std::vector<std::string>* lines;
    };
    struct BoundGroup {
        QButtonGroup* group;
        const int* choice;
    };
    std::vector<LabelledGrid*> m_grids;
    std::vector<BoundLabel> m_labels;
    std::vector<BoundField> m_fields;
    std::vector<BoundBox> m_boxes;
    std::vector<BoundGroup> m_groups;
};

// One CPU target: its table under "Function Name" and the seven column labels, its CPU type
// and its speed-up over the RTL function.
class TargetPage : public WorkspacePage {
    Q_OBJECT

public:
    TargetPage(const TargetFacts& info, Target& target, QWidget* parent = nullptr);
};

struct CaptionedPage {
    QString caption;
    WorkspacePage* page;
};

// The seven pages after the targets, in page order: Blended to SubBenchWeight.
std::vector<CaptionedPage> MakeResultPages(Workspace& workspace);

}  // namespace tallyforge
