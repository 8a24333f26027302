/*
 * Finds captions that do not fit their controls, by comparing the space a text needs with the
 * space the control gives it. cutCaptions walks the window and its descendants, sends each widget
 * to the check for its kind and then tests it against its siblings. The checks add their findings
 * to one shared list, which describe turns into readable lines. Sizes, fonts and style are taken
 * as they are at the call, so the window must have its final layout by then.
 */
#include "CaptionFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextDocument>
#include <QtMath>
#include <algorithm>

namespace {

// Falls back to the class name, so that a finding on an unnamed control can still be placed.
QString nameOf(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The text a button shows: its "&" mnemonic marks drawn as underlines, "&&" as one "&".
QString shownText(QString text) {
    // The doubled mark is set aside as a control character first, since removing the single marks
    // would take it too. "Save && E&xit" becomes "Save & Exit".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// Widest line of `text` in the control's font.
int textWidth(const QWidget* w, const QString& text) {
    int widest = 0;
    // CR LF stands first in the pattern so that the pair counts as one break. An empty text has
    // width 0.
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        widest = std::max(widest, w->fontMetrics().horizontalAdvance(line));
    }
    return widest;
}

// Whatever is not a label is taken for a button without a check, so call this only for the kinds
// captionArea handles: labels, check boxes and radio buttons.
QString captionText(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        return label->text();
    }
    return static_cast<const QAbstractButton*>(w)->text();
}

void checkLabel(const QLabel* label, std::vector<CutCaption>& cuts) {
    if (label->text().isEmpty() || label->width() == 0) {
        return;
    }
    if (label->wordWrap()) {
        // The margin comes off on every side: contents 100 wide with a margin of 4 leave 92 for
        // the text.
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                          -label->margin());
        // Wrapped: every line within the width, and all of them within the height.
        QTextDocument document;
        document.setDefaultFont(label->font());
        // A text document has a margin of its own by default, which would be counted as text.
        document.setDocumentMargin(0);
        // Follows the label's own choice: text that looks like HTML is laid out as such unless the
        // label is set to plain text.
        if (Qt::mightBeRichText(label->text()) && label->textFormat() != Qt::PlainText) {
            document.setHtml(label->text());
        } else {
            document.setPlainText(label->text());
        }
        document.setTextWidth(room.width());
        const int width = qCeil(document.idealWidth());
        const int height = qCeil(document.size().height());
        // Wrapping keeps lines within the width unless one piece cannot be broken, such as a long
        // word. The height is judged only when the width fits, so a label gives at most one
        // finding here.
        if (width > room.width()) {
            cuts.push_back({nameOf(label), label->text(), width, room.width()});
        } else if (height > room.height()) {
            cuts.push_back(
                {nameOf(label), label->text() + QStringLiteral(" (height)"), height, room.height()});
        }
        return;
    }
    // An unwrapped label needs its size hint: the text with the label's frame, margin and indent.
    const QSize needed = label->sizeHint();
    if (needed.width() > label->width()) {
        cuts.push_back({nameOf(label), label->text(), needed.width(), label->width()});
    } else if (needed.height() > label->height()) {
        cuts.push_back(
            {nameOf(label), label->text() + QStringLiteral(" (height)"), needed.height(), label->height()});
    }
}

void checkButton(const QAbstractButton* button, std::vector<CutCaption>& cuts) {
    if (button->text().isEmpty() || button->width() == 0) {
        return;
    }
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    // The area left for text depends on the kind of button: check boxes and radio buttons lose the
    // room of their mark.
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(button)) {
        contents = QStyle::SE_CheckBoxContents;
    } else if (qobject_cast<const QRadioButton*>(button)) {
        contents = QStyle::SE_RadioButtonContents;
    } else if (!qobject_cast<const QPushButton*>(button)) {
        return;  // tool buttons size themselves
    }
    const QRect room = button->style()->subElementRect(contents, &option, button);
    // An icon takes its width and a gap of 4 pixels from the text, so a 16 pixel icon costs 20.
    const int iconWidth = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    const int needed = textWidth(button, shownText(button->text())) + iconWidth;
    if (needed > room.width()) {
        cuts.push_back({nameOf(button), button->text(), needed, room.width()});
    }
}

void checkGroupBox(const QGroupBox* box, std::vector<CutCaption>& cuts) {
    if (box->title().isEmpty()) {
        return;
    }
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect label =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    // The title does not begin at the edge, so its offset counts: a start at 9 and a text of 100
    // need 109 pixels.
    const int needed = label.left() + textWidth(box, shownText(box->title()));
    if (needed > box->width()) {
        cuts.push_back({nameOf(box), box->title(), needed, box->width()});
    }
}

void checkTabs(const QTabBar* bar, std::vector<CutCaption>& cuts) {
    for (int i = 0; i < bar->count(); ++i) {
        const QRect tab = bar->tabRect(i);
        // What the tab bar asks of a tab: its text with the style's padding.
        const int padding = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
        const int needed = textWidth(bar, shownText(bar->tabText(i))) + padding;
        // A tab can be cut by its own width or by the end of the bar. right() is the last pixel
        // inside, so a tab ending at 99 still fits a bar of 100.
        if (tab.width() < needed || tab.right() >= bar->width()) {
            // The room is the smaller of the two limits: a tab 50 wide that starts at 80 in a bar
            // of 100 has 20.
            cuts.push_back(
                {nameOf(bar), bar->tabText(i), needed, std::min(tab.width(), bar->width() - tab.left())});
        }
    }
}

void checkHeader(const QHeaderView* header, std::vector<CutCaption>& cuts) {
    const QAbstractItemModel* model = header->model();
    // Without a model there are no header texts to measure, and row headers are left out.
    if (model == nullptr || header->orientation() != Qt::Horizontal) {
        return;
    }
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section) || header->sectionSize(section) == 0) {
            continue;
        }
        const QString text = model->headerData(section, Qt::Horizontal).toString();
        if (text.isEmpty()) {
            continue;
        }
        // A header section pads its text by the style's header margin on each side.
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const int needed = textWidth(header, text) + 2 * margin;
        if (needed > header->sectionSize(section)) {
            cuts.push_back({nameOf(header), text, needed, header->sectionSize(section)});
        }
    }
}

// The part of a label, check box or option button that its caption covers, in its parent's coordinates;
// empty for other controls.
QRect captionArea(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        // Wrapped text may fill any part of the label, so its whole area counts.
        if (label->text().isEmpty() || label->wordWrap()) {
            return label->text().isEmpty() ? QRect() : label->geometry();
        }
        const int lines = int(label->text().count(QLatin1Char('\n'))) + 1;
        const QSize text(textWidth(label, label->text()), lines * label->fontMetrics().height());
        // Places a box of the text's size where the alignment puts it, so a short caption in a
        // wide label does not claim the empty remainder.
        const QRect drawn = QStyle::alignedRect(
            label->layoutDirection(), QStyle::visualAlignment(label->layoutDirection(), label->alignment()),
            text, label->contentsRect());
        // Cut to the label and moved into the parent's coordinates, the system in which the
        // siblings' geometry is given.
        return drawn.intersected(label->rect()).translated(label->pos());
    }
    if (qobject_cast<const QCheckBox*>(w) != nullptr || qobject_cast<const QRadioButton*>(w) != nullptr) {
        const auto* button = static_cast<const QAbstractButton*>(w);
        if (button->text().isEmpty()) {
            return QRect();
        }
        // A check box is often wider than its caption; only the preferred width counts, so its
        // blank end may lie over a neighbour.
        return QRect(button->pos(),
                     QSize(std::min(button->sizeHint().width(), button->width()), button->height()));
    }
    return QRect();
}

// A caption that runs under or over another control shown beside it is cut too.
void checkNeighbours(const QWidget* w, std::vector<CutCaption>& cuts) {
    // isHidden is true only for controls hidden on purpose, so the check also works on a window
    // that has not been shown.
    const QRect area = captionArea(w);
    if (area.isEmpty() || w->parentWidget() == nullptr || w->isHidden()) {
        return;
    }
    bool below = true;  // siblings before `w` are drawn under it
    for (const QWidget* sibling :
         w->parentWidget()->findChildren<const QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (sibling == w) {
            below = false;
            continue;
        }
        if (sibling->isHidden() || sibling->isWindow()) {
            continue;
        }
        // A bare panel under the whole caption is its background.
        const QByteArray kind = sibling->metaObject()->className();
        // The exact class name is compared because labels derive from QFrame and would pass a
        // cast. The panel must lie below and hold the entire caption; one drawn above it would
        // cover the text.
        if (below && (kind == "QFrame" || kind == "QWidget") && sibling->geometry().contains(area)) {
            continue;
        }
        const QRect overlap = area.intersected(sibling->geometry());
        if (!overlap.isEmpty()) {
            // The room reported is the width without the overlap: 100 with 30 covered leaves 70.
            // Two captions that meet are each reported from their own side.
            cuts.push_back({nameOf(w), captionText(w) + QStringLiteral(" (meets %1)").arg(nameOf(sibling)),
                            area.width(), area.width() - overlap.width()});
        }
    }
}

}  // namespace

std::vector<CutCaption> cutCaptions(const QWidget* window) {
    std::vector<CutCaption> cuts;
    // findChildren leaves out the widget it is called on, so the window is put in by hand.
    QList<const QWidget*> widgets{window};
    for (const QWidget* child : window->findChildren<const QWidget*>()) {
        widgets.append(child);
    }
    for (const QWidget* w : widgets) {
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            checkLabel(label, cuts);
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            checkButton(button, cuts);
        } else if (const auto* box = qobject_cast<const QGroupBox*>(w)) {
            checkGroupBox(box, cuts);
        } else if (const auto* bar = qobject_cast<const QTabBar*>(w)) {
            checkTabs(bar, cuts);
        } else if (const auto* header = qobject_cast<const QHeaderView*>(w)) {
            checkHeader(header, cuts);
        }
        // Runs for every widget, whatever its kind; those without a caption area return at once.
        checkNeighbours(w, cuts);
    }
    return cuts;
}

QString describe(const std::vector<CutCaption>& cuts) {
    QStringList lines;
    for (const CutCaption& cut : cuts) {
        lines << QStringLiteral("%1 \"%2\" needs %3 px, has %4")
                     .arg(cut.control, cut.text)
                     .arg(cut.needed)
                     .arg(cut.available);
    }
    // No findings give an empty string.
    return lines.join(QLatin1Char('\n'));
}
