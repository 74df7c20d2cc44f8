#pragma once
// "Parámetros de Almacén": the company's stock parameters row (PARAALMA) on the pages
// "General" and "Tarifas". An empty table gets the default row when the window opens; closing
// has the stock module read the row again, so the new values take effect at once.

#include "platform/ui/Form.h"

#include <QHash>

class TBitBtn;
class TDBComboBox;
class TPageControl;
class TXOQDataSource;
class TXOQTable;

class TfALMAPARA : public TForm
{
    Q_OBJECT
public:
    explicit TfALMAPARA(QWidget* parent = nullptr);
    ~TfALMAPARA() override;

    TXOQTable* Table1 = nullptr;
    TXOQDataSource* DataSource1 = nullptr;
    TXOQTable* Almacenes = nullptr;
    TXOQDataSource* DataSourceAlmacenes = nullptr;
    TPageControl* PageControl1 = nullptr;
    TDBComboBox* EditControlAlmacenes = nullptr;
    TBitBtn* pbGrabar = nullptr;
    TBitBtn* pbCancelar = nullptr;

    // The data control of a column ("Edit" + column).
    QWidget* Control(const QString& Columna) const { return m_controles.value(Columna); }

    // The values a new company's row starts with.
    static void CrearRegistroSiVacio(class TSqlConnection& Conexion);

public slots:
    void pbGrabarClick(QObject* Sender = nullptr);
    void pbCancelarClick(QObject* Sender = nullptr);
    void EditControlAlmacenesChange(QObject* Sender = nullptr);

private:
    void ConstruirControles();
    void ConstruirPagina(const QString& Titulo);
    void AbrirRegistro();
    void Releer();

    QHash<QString, QWidget*> m_controles;
    bool m_abriendo = true;
};
