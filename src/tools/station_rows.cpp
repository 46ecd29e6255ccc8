/*
 * Keeps the station table's rows in the order the radios first reported. Each report finds its row
 * by the radio's id: a new id appends a row, a known one is overwritten in place, with the model's
 * insert or change signals so that views follow. Finished reports add to the done or failed count,
 * except a radio's second name. Texts come from the language table by message number. The progress
 * column gives a number under kPercentRole and the text "N %", which CProgressDelegate draws
 * together as one bar.
 */
#include "tools/station_rows.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionProgressBar>
#include <algorithm>

#include "lang/lang_text.h"
#include "lang/messages.h"

namespace qrt {
namespace {

// In the order of the Column enum, since headerData indexes it by section.
constexpr int kHeadings[CStationRows::kColumns] = {msg::kStationColumnPort, msg::kStationColumnSerial,
                                                   msg::kStationColumnState, msg::kStationColumnProgress,
                                                   msg::kStationColumnResult};

// The return after the switch answers a value outside the enum.
int StageText(RadioStage stage) {
  switch (stage) {
    case RadioStage::kWaiting: return msg::kStationWaiting;
    case RadioStage::kReading: return msg::kStationReading;
    case RadioStage::kWriting: return msg::kStationWriting;
    case RadioStage::kVerifying: return msg::kStationVerifying;
    case RadioStage::kDone: return msg::kStationDone;
    case RadioStage::kFailed: return msg::kStationFailed;
  }
  return msg::kStationWaiting;
}

int ResultWord(StationOutcome result) {
  switch (result) {
    case StationOutcome::kWritten: return msg::kStationWritten;
    case StationOutcome::kVerified: return msg::kStationVerified;
    case StationOutcome::kRefused: return msg::kStationRefused;
    case StationOutcome::kFailed: return msg::kStationFailed;
  }
  return msg::kStationFailed;
}

// Only written and verified are good: a refused or failed radio counts as failed and its bar shows
// 0.
bool Good(StationOutcome result) { return result == StationOutcome::kWritten || result == StationOutcome::kVerified; }

}  // namespace

CStationRows::CStationRows(const LangText& texts, QObject* parent) : QAbstractTableModel(parent), texts_(texts) {}

void CStationRows::Update(const RadioStatus& status, const QString& message) {
  // A linear search by id; the row's place stays that of the radio's first report.
  const auto it = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.status.id == status.id; });
  if (it == rows_.end()) {
    const int at = static_cast<int>(rows_.size());
    // Inserting between beginInsertRows and endInsertRows lets the views add the row and emit
    // rowsInserted, which the window uses to scroll to the newest radio.
    beginInsertRows({}, at, at);
    rows_.push_back({status, message});
    endInsertRows();
  } else {
    it->status = status;
    it->message = message;
    const int at = static_cast<int>(it - rows_.begin());
    // The whole row may have changed, so every column from 0 to kColumns - 1 is announced.
    emit dataChanged(index(at, 0), index(at, kColumns - 1));
  }
  // A second name of a radio handled under its first port is no radio of its own.
  if (status.finished && !IsSecondName(status.row)) ++(Good(status.row.result) ? done_ : failed_);
}

void CStationRows::Clear() {
  // A reset rather than row removals: views drop everything at once, and the counters go back to 0
  // with the rows.
  beginResetModel();
  rows_.clear();
  done_ = failed_ = 0;
  endResetModel();
}

int CStationRows::rowCount(const QModelIndex& parent) const {
  // A flat table: any valid parent is a cell, which has no rows under it.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int CStationRows::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

int CStationRows::Percent(const RadioStatus& s) {
  // Once finished, the bar shows 100 or 0 whatever the counts say; a total of 0 or less gives 0,
  // which also keeps the division below from dividing by zero. Example: done 30 of total 120 gives
  // 3000 / 120 = 25; integer division rounds down.
  if (s.finished) return Good(s.row.result) ? 100 : 0;
  if (s.total <= 0) return 0;
  return std::clamp(s.done * 100 / s.total, 0, 100);
}

QString CStationRows::StateText(const RadioStatus& s) const {
  return QString::fromStdString(texts_.Text(StageText(s.stage)));
}

QString CStationRows::ResultText(const Row& row) const {
  // A radio still at work has an empty result cell.
  if (!row.status.finished) return {};
  QString text = QString::fromStdString(texts_.Text(ResultWord(row.status.row.result)));
  // A refusal with its reason reads, for example, "Refused: " followed by the message.
  if (!row.message.isEmpty()) text += QStringLiteral(": ") + row.message;
  // The radio was programmed all the same; what the history could not keep is said beside.
  if (row.status.historyWarning)
    text += QStringLiteral(" \u2013 ") + QString::fromStdString(row.status.historyWarning->text);
  return text;
}

QVariant CStationRows::data(const QModelIndex& index, int role) const {
  // An index past the rows gets nothing.
  if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
  const Row& row = rows_[index.row()];
  const RadioStatus& s = row.status;
  // The percent is answered for any column; only the progress delegate asks for it.
  if (role == kPercentRole) return Percent(s);
  // The tooltip repeats the result text, for a long one.
  if (role == Qt::ToolTipRole && index.column() == kResult) return ResultText(row);
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case kPort: return QString::fromStdString(s.port);
    case kSerial: return QString::fromStdString(s.serial);
    case kState: return StateText(s);
    case kProgress: return QStringLiteral("%1 %").arg(Percent(s));
    case kResult: return ResultText(row);
    default: return {};
  }
}

QVariant CStationRows::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only the horizontal headings have text; a vertical header or another role gets nothing.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns) return {};
  return QString::fromStdString(texts_.Text(kHeadings[section]));
}

void CProgressDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionProgressBar bar;
  bar.initFrom(option.widget);
  // Inset by 2 pixels so that the bars of neighbouring rows do not touch.
  bar.rect = option.rect.adjusted(2, 2, -2, -2);
  bar.state = option.state | QStyle::State_Horizontal;
  bar.minimum = 0;
  bar.maximum = 100;
  bar.progress = index.data(CStationRows::kPercentRole).toInt();
  // The bar's text is the cell's display text, "N %".
  bar.text = index.data(Qt::DisplayRole).toString();
  bar.textVisible = true;
  bar.textAlignment = Qt::AlignCenter;
  // The view's style when the option names a widget, otherwise the application's.
  QStyle* style = option.widget != nullptr ? option.widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ProgressBar, &bar, painter, option.widget);
}

}  // namespace qrt
