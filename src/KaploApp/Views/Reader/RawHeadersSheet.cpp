#include "Views/Reader/RawHeadersSheet.h"

#include "Views/Look/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kaplo {

RawHeadersSheet::RawHeadersSheet(const EmailMessage& message, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Message Headers"));
    setFixedSize(620, 420);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);

    auto* titleRow = new QHBoxLayout;
    auto* title = new QLabel(tr("Message Headers"), this);
    title->setFont(Theme::font(TextStyle::headline, QFont::DemiBold));
    titleRow->addWidget(title);
    titleRow->addStretch();
    auto* done = new QPushButton(tr("Done"), this);
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    titleRow->addWidget(done);
    column->addLayout(titleRow);

    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont fixed = Theme::fixedWidthFont();
    fixed.setPointSize(12);
    text_->setFont(fixed);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->document()->setDocumentMargin(12);
    text_->setPlainText(message.rawHeaders.value_or(tr("No headers cached.")));
    column->addWidget(text_, 1);
}

}  // namespace kaplo
