// SPDX-License-Identifier: MIT
#include "app/command_progress.h"

#include <QBoxLayout>
#include <QEventLoop>
#include <QProgressBar>
#include <QTimer>

namespace tallyforge {

using namespace Qt::StringLiterals;

namespace {
constexpr int kBarWidth = 160;
// The bar's range is an int: counts beyond it are shown in thousandths.
constexpr int kPermille = 1000;
}  // namespace

CommandProgress::CommandProgress(QWidget* parent) : QWidget(parent), m_bar(new QProgressBar) {
    setObjectName(u"CommandProgress"_s);
    m_bar->setFixedWidth(kBarWidth);
    m_bar->setTextVisible(false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);
    // Keeps its room in the bottom bar while hidden, so that the buttons do not move.
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    hide();
}

void CommandProgress::showProgress(const QString& stage, long long done, long long total) {
    const bool newStage = stage != m_stage || isHidden();
    if (!newStage && m_sinceShown.isValid() && m_sinceShown.elapsed() < kIntervalMs && done < total) {
        return;
    }
    m_stage = stage;
    if (newStage) {
        emit stageShown(stage);
    }
    if (total > 0) {
        m_bar->setRange(0, kPermille);
        m_bar->setValue(static_cast<int>(static_cast<double>(done) / static_cast<double>(total) * kPermille));
    } else {
        m_bar->setRange(0, 0);
    }
    show();
    m_sinceShown.start();
}

void CommandProgress::pause() {
    QEventLoop interval;
    QTimer::singleShot(kIntervalMs, &interval, &QEventLoop::quit);
    interval.exec();
}

void CommandProgress::finish() {
    hide();
    m_stage.clear();
    m_sinceShown.invalidate();
}

QString CommandProgress::stage() const {
    return isHidden() ? QString() : m_stage;
}

}  // namespace tallyforge
