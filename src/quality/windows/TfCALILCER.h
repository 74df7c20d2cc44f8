#pragma once
// "Listado de Certificados de Calidad": the quality certificates of the goods a delivery note
// hands over, printed through a format of the document type "Certificado Calidad": the
// inspection reports of the documents listed (one a line, "first,last" a range; "Todos" every
// report) whose lot is one of the lots listed ("Todos" any), one certificate per document or
// per report. The delivery-note window sets LineasDocumento (its lines concerned, read at every
// run), ReferenciasTrazabilidad (the documents) and NumerosLote (the lots), the last two read
// when the window is first shown; the names with "Inicial" (NumerosDocumentoOrigenInicial,
// NumerosDocumentoInicial, NumerosLoteInicial) are taken as well.

#include "core/dialogs/TfListadoSeleccion.h"
#include "quality/ListadoCertificados.h"

class TCheckBox;
class TMemo;

class TfCALILCER : public TfListadoSeleccion
{
    Q_OBJECT
public:
    explicit TfCALILCER(QWidget* parent = nullptr);

    static QString Titulo() { return QStringLiteral("Listado de Certificados de Calidad"); }

    TMemo *NumerosLote = nullptr, *NumerosDocumento = nullptr;
    TCheckBox* AgruparInformesPorDocumento = nullptr;

    TSeleccionCertificados Seleccion() const;
    // The engine's tables kept after the run (for checks).
    bool ConservarTemporales = false;
    QString TablaCabecera() const { return m_cabecera; }
    QString TablaLineas() const { return m_lineas; }

protected:
    void Listar() override;
    void showEvent(QShowEvent* event) override;

private:
    bool m_presetsLeidos = false;
    QString m_cabecera, m_lineas;
};
