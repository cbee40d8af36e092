#include "engine/searchreport.h"

#include "engine/run.h"
#include "engine/runui.h"

namespace pelmar {

void SearchLog(cRun &run, QStringView key, const QString &a1, std::uint32_t code,
               std::initializer_list<QString> more) {
  (void)run;
  (void)key;
  (void)a1;
  (void)code;
  (void)more;
}

int SearchReport(cRun &run, const QString &key, const QString &a1, const QString &a2, std::uint32_t code) {
  cDialogRequest request;
  request.key = key;
  request.caption = QStringLiteral("Pelmar");
  request.text = a1 + u'\r' + a2 + (code ? u'\r' + QString::number(code) : QString());
  request.kind = eDialogKind::Error;
  const bool question = key == u"INVALIDSTAMP1";
  request.buttons = question ? (kBtnYes | kBtnNo | kBtnCancel | kBtnHelp) : (kBtnOk | kBtnHelp);
  request.defaultAnswer = question ? kAnswerYes : kAnswerOk;
  request.helpKeyword = key;
  return run.Ui.MessageDialog(request);
}

}  // namespace pelmar
