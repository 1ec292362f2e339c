/*
 * Loads a partner into the model and shows its name in an edit or a label.
 */
#include "receiving/ParceiroVC.h"

#include <QLabel>
#include <QLineEdit>

namespace receiving {

void CarregaParceiroVC(std::unique_ptr<TParceiro>& AFParc, TDMConn& db, QObject* AEdParc, const std::string& ACodparc)
{
    CarregaParceiroModel(AFParc, db, ACodparc);
    const QString tag = QString::fromStdString(AFParc->TAGSTRING);
    const QString nome = QString::fromStdString(AFParc->NOMEPARC);
    if (auto* edit = qobject_cast<QLineEdit*>(AEdParc)) {
        // TagString is set before the text because setText emits textChanged: a handler of that
        // signal already finds the new partner's row.
        edit->setProperty("TagString", tag);
        edit->setText(nome);
    } else if (auto* label = qobject_cast<QLabel*>(AEdParc)) {
        label->setProperty("TagString", tag);
        label->setText(nome);
    }
}

}  // namespace receiving
