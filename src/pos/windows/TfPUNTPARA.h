#pragma once
// "Parámetros de Terminal Punto Venta": the company's one row of terminal parameters (PARAPUNT):
// the tickets' usual series, agent and habitual customers, the cash account, the drawer, the
// receipt printer and the customer display with their ports, line settings and byte sequences,
// the ticket's header and footer, and the touch screen's PLU mode. An empty table gets the
// factory row when the window opens; each code shows its name beside it; saving checks the
// codes and offers to restart the program (the till works out its settings at start); closing
// has the point-of-sale module read the row again.

#include "core/shell/framework/VentanaParametros.h"

#include <QHash>
#include <QVariant>
#include <functional>

class QLabel;

class TfPUNTPARA : public TVentanaParametros
{
    Q_OBJECT
public:
    explicit TfPUNTPARA(QWidget* parent = nullptr);
    ~TfPUNTPARA() override;

    // The name shown beside a code column ("" when the look-up finds nothing).
    QString NombreMostrado(const QString& Columna) const;
    // The record search of a table (the chosen row's values, or a null value when cancelled):
    // the framework's search unless replaced (tests).
    std::function<QVariant(const QString& Tabla)> Buscar;

public slots:
    void BuscarDatosDBEdit(QObject* Sender);

protected:
    void CrearRegistroPorDefecto(TSqlConnection& Conexion) override;
    void PaginaConstruida(const QString& Titulo, QWidget* Contenido, QFormLayout* Filas) override;
    bool ValidarAntesDeGrabar() override;
    void ReleerParametros() override;

private:
    void PonerNombres(QWidget* Contenido, QFormLayout* Filas);
    void PonerTextos(QWidget* Contenido, QFormLayout* Filas);
    void Table1CalcFields();
    QString TextoCampo(const QString& Columna) const;
    bool ConSeries() const;

    QHash<QString, QLabel*> m_nombres;
};
