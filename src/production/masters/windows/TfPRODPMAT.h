#pragma once
// "Introducción de Partes de Materiales": the materials an order's component consumed, typed
// line by line in a grid under a header of order and component. Each saved line with a
// material writes its stock movement ("SOF", or "EDE" for waste) in the same transaction as the
// line; an edit replaces the movement, a deletion removes it. The order window opens it on one
// order: it sets the order box and calls EditNumeroOrdenClick.

#include "platform/ui/Form.h"
#include "production/masters/PartesMateriales.h"

#include <QList>

#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TMDProduccion;

class TfPRODPMAT : public TForm
{
    Q_OBJECT
public:
    explicit TfPRODPMAT(QWidget* parent = nullptr);
    ~TfPRODPMAT() override;

    QComboBox* EditNumeroOrden = nullptr;
    QLineEdit* EditDescripcionOrden = nullptr;
    QComboBox* EditCodigoComponente = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QPushButton* pbAgregar = nullptr;
    QPushButton* pbConforme = nullptr;
    QPushButton* pbCancelar = nullptr;
    QPushButton* pbEliminar = nullptr;
    QPushButton* pbRefrescar = nullptr;
    QPushButton* pbSalir = nullptr;

    // The column of a PARTMAT field in the grid (-1 when not shown).
    static int ColumnaDe(const QString& Campo);
    const QList<TLineaParteMaterial>& Lineas() const { return m_lineas; }
    bool Editando() const { return m_edicion.has_value(); }
    int NumeroOrden() const;
    QString CodigoComponente() const;

    Q_INVOKABLE void EditNumeroOrdenClick(QObject* Sender = nullptr);
    Q_INVOKABLE void CargarComponentesOrden();
    Q_INVOKABLE void AplicarRangoComponente();
    Q_INVOKABLE void AgregarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbConformeClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbCancelarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void Eliminar1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void pbRefrescarClick(QObject* Sender = nullptr);

private:
    struct TEdicion
    {
        int Fila = -1;
        bool Nueva = false;
        TLineaParteMaterial Linea;
    };
    void CrearControles();
    void CargarOrdenes();
    void ActivarBotones();
    void PintarFila(int Fila, const TLineaParteMaterial& Linea);
    void CeldaCambiada(int Fila, int Columna);
    void LeerCelda(TLineaParteMaterial& Linea, int Columna, const QString& Texto);

    std::unique_ptr<TMDProduccion> m_produccion;
    std::unique_ptr<TPartesMateriales> m_partes;
    QList<TLineaParteMaterial> m_lineas;
    std::optional<TEdicion> m_edicion;
    bool m_pintando = false;
};
