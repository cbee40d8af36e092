// TBiorhythmChart: the biorhythm display, three sine curves (physical 23, emotional 28 and
// intellectual 33 days) over the days from 15 before to 15 after today.
#pragma once

#include <QDate>
#include <QWidget>

namespace pelmar {

class TBiorhythmChart : public QWidget {
  Q_OBJECT
 public:
  explicit TBiorhythmChart(QWidget *parent = nullptr) : QWidget(parent) {}
  // `birth` as a day number (days since 1899-12-30); `longBirthDate` its long date text.
  void SetData(const QDate &today, std::int32_t birth, const QString &longBirthDate);

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QDate m_today;
  std::int32_t m_birth = 0;
  QString m_birthText;
};

}  // namespace pelmar
