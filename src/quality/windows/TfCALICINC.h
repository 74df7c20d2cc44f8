#pragma once
// "Consulta de Informes de No Conformidad": the non-conformity reports of a selection of numbers,
// documents, dates, situations and types, read by one bound statement with the names of their
// operators, account and article, and completed with the document each "II:" report came from
// and the quantity of the document each report names (one statement per kind of link, not one
// per row). The rows are kept in memory: the related-document range, the value filters, a
// caller's filter text, the title sorts and the total of the quantities work on them. A row opens
// the non-conformity entry on its report.

#include "core/dialogs/ConsultaVentanaVentas.h"

class TfCALICINC : public TVentanaConsultaVentas
{
    Q_OBJECT
public:
    explicit TfCALICINC(QWidget* parent = nullptr);

    static QString Titulo() { return QStringLiteral("Consulta de Informes de No Conformidad"); }
    // The report entry window the rows open, and the program right it needs.
    static QString ClaseEntrada() { return QStringLiteral("TfCALINCON"); }

    QLineEdit* EditDesdeInforme = nullptr;
    QLineEdit* EditHastaInforme = nullptr;
    QLineEdit* EditDesdeDocumento = nullptr;
    QLineEdit* EditHastaDocumento = nullptr;
    QLineEdit* EditDesdeFecha = nullptr;
    QLineEdit* EditHastaFecha = nullptr;
    QLineEdit* EditDesdeDocRelacionado = nullptr;
    QLineEdit* EditHastaDocRelacionado = nullptr;
    QCheckBox* Resueltos = nullptr;
    QCheckBox* NoResueltos = nullptr;
    QCheckBox* Inutilidad = nullptr;
    QCheckBox* Recuperable = nullptr;
    QCheckBox* Retenida = nullptr;
    QCheckBox* Normal = nullptr;
    QCheckBox* Improcedente = nullptr;
    QLineEdit* EditOperario = nullptr;
    QLineEdit* EditOperarioComprobacion = nullptr;
    QPushButton* pbAccederA_InformeInspeccion = nullptr;

    // Every check of the selection runs, so that one check may show several messages.
    bool ValidacionDatosOK() override;
    // A situation or type box: the query runs again and the rows come in its order (date,
    // document) until the next run of "Aplicar".
    void TipoSituacionClick();
    // The non-conformity entry on the current row's report; nullptr when it cannot be shown.
    Q_INVOKABLE TForm* pbAccederA_InformeInspeccionClick(QObject* Sender = nullptr);
    // Keeps only the rows of the article, through every later run until "Cancelar Filtros"
    // (the inspection entry's call).
    Q_INVOKABLE void FiltrarArticulo(const QString& CodigoArticulo);

    // The quantity a link names is read from the table of its kind; the kinds in the order
    // they are tried.
    static QStringList PrefijosDocumento() { return {"II:", "RE:", "AL:", "OF:"}; }

protected:
    QString Sentencia(QVariantList& Valores, const QString& Join, const QString& Where) override;
    QString EnlaceGruposAnalisis() const override { return {}; }
    void CompletarFilas(TResultadoConsulta& Resultado) override;
    bool FilaVisible(int Fila) const override;
    QColor ColorFila(int) const override { return {}; }
    void IndiceOrdenacion(QString& Nombre, QStringList& Campos) const override;
    QString CampoNumero() const override { return QStringLiteral("NumeroInforme"); }
    QStringList CamposTotales() const override { return {QStringLiteral("Cantidad")}; }
    QString NombreListado() const override { return QStringLiteral("C.Informes N.C.|") + Titulo(); }
    QString TextoVerDetalle() const override { return {}; }
    QString TextoCancelarFiltros() const override { return QStringLiteral("&Cancelar Filtros"); }

private:
    QList<QCheckBox*> Tipos() const;
};
