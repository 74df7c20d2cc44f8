#pragma once
// "Acciones Especiales en Bonos de Primas": over a range of operators and dates, the automatic
// insertion of stops from the clocking diary (with the chosen stop code) or the grouping of
// the vouchers of one operation. The stops need an attendance service and a user who may write.

#include "platform/ui/Form.h"

#include <QDate>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TAccionesBonos;

class TfPRIMIPAR : public TForm
{
    Q_OBJECT
public:
    explicit TfPRIMIPAR(QWidget* parent = nullptr);
    ~TfPRIMIPAR() override;

    QLineEdit* DesdeOperario = nullptr;
    QLineEdit* HastaOperario = nullptr;
    QLineEdit* DesdeFecha = nullptr;
    QLineEdit* HastaFecha = nullptr;
    QComboBox* CodigoParada = nullptr;
    QRadioButton* InsercionAutomaticaParadas = nullptr;
    QRadioButton* AgrupacionBonosOperacion = nullptr;
    QPushButton* pbConforme = nullptr;
    QPushButton* pbSalir = nullptr;
    QLabel* StatusBar1 = nullptr;

    // Both ranges on one operator and one day (the voucher window's way in).
    Q_INVOKABLE void FijarRangos(int CodigoOperario, const QDate& Fecha);
    Q_INVOKABLE void pbConformeClick();

private:
    void ActivarOpciones();
    std::unique_ptr<TAccionesBonos> m_acciones;
};
