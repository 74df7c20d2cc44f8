#pragma once
// "Fin de Día": the date, the hour, ticket and agent ranges and the options of the day's cash
// statement; its run prints the end-of-day report (TfPUQRLFDI).

#include "core/dialogs/TfListadoSeleccion.h"
#include "pos/FinDia.h"

class QRadioButton;
class TXOQDatabase;

class TfPUNTLFDI : public TfListadoSeleccion
{
    Q_OBJECT
public:
    // Database: the company's (the program's when none is given).
    explicit TfPUNTLFDI(QWidget* parent = nullptr, TXOQDatabase* Database = nullptr);
    ~TfPUNTLFDI() override;

    TEdit *EditFecha = nullptr, *EditDesdeHora = nullptr, *EditHastaHora = nullptr;
    TEdit *DesdeTicket = nullptr, *HastaTicket = nullptr;
    TEdit *DesdeAgente = nullptr, *HastaAgente = nullptr;
    QRadioButton *pbDesglosar = nullptr, *pbSoloTotales = nullptr;
    QRadioButton *pbSepararAgentes = nullptr, *pbGlobal = nullptr;

    // The selection check, in the order of the boxes, told at the first fault.
    bool DatosValidos();
    SeleccionFinDia Seleccion() const;

    // What the last run listed (for its callers' checks).
    QVector<TFilaFinDia> FilasListadas;
    TTotalesFinDia TotalesListados;
    qint64 SentenciasUltimaEjecucion = 0;
    int PaginasPDF = 0;
    bool Impreso = false;

protected:
    bool DatosCorrectos() override { return DatosValidos(); }
    void Listar() override;

private:
    TXOQDatabase* m_db = nullptr;
};
