#pragma once
// The data grid of the list and query windows. Over the plain grid it pages a keyed table by
// keys and scroll bar (the table holds one window of rows; the grid moves through the whole
// result), keeps the scroll box at the beginning or end of the table, can fix the row height,
// and puts "Exportar a Excel" and "Preguntar a la IA" at the top of its context menu.

#include "core/data/components/TXOQTable.h"
#include "platform/ui/grid/DBGrid.h"

class TXOQDBGrid : public TDBGrid, public TXOQRejilla {
    Q_OBJECT
public:
    explicit TXOQDBGrid(QWidget* parent = nullptr);
    ~TXOQDBGrid() override;

    void SetDataSource(TDataSource* dataSource) override;
    void SetOptions(TDBGridOptions options) override;
    // The keyed table shown, nullptr when the dataset is a plain one.
    TXOQTable* Tabla() const;

    int CustomRowHeight() const { return m_customRowHeight; }
    void SetCustomRowHeight(int altura);
    bool UseCustomRowHeight() const { return m_useCustomRowHeight; }
    void SetUseCustomRowHeight(bool usar);
    void ApplyRowHeight() { AplicarAlturaFilas(); }

    // Set-up once the window has built the grid: keeps the form's key handler and prepares
    // the context menu.
    void Loaded();
    TKeyEvent FOldKeyDownEvent;

    // TXOQRejilla
    bool Mostrandose() const override { return isVisible(); }
    int FilasVisibles() const override;
    bool SeleccionMultiple() const override { return Options() & dgMultiSelect; }
    void SetScrollPosicion() override;

    // Writes the rows to an Excel or CSV file; options "SINDIALOGO" and "FORMATOCSV".
    bool ExportarAExcel(const QString& nombreArchivo = {}, const QString& opciones = {});
    void PreguntarIAGrid();

    // The assistant (file, options, answer); start-up sets it, the grid starts with none.
    static std::function<void(const QString&, const QString&, QString&)> HookIA;
    // The save dialog of the export (title, proposed name, filters, chosen filter index from
    // 1) -> the chosen name, empty when cancelled. Tests replace it.
    static std::function<QString(const QString& titulo, const QString& propuesto,
                                 const QStringList& filtros, int& filtro)>
        DialogoGuardar;
    // Opens a written file with the desktop's program.
    static std::function<void(const QString&)> AbrirArchivo;

protected:
    bool TeclaGrid(QKeyEvent* event) override;
    void AccionScroll(int accion) override;
    void ThumbSoltado(int posicion, int minimo, int maximo) override;
    void DatosCambiados() override;

private:
    void AplicarAlturaFilas();
    void PrepararMenu();
    void LlamarTeclaFormulario(int key, Qt::KeyboardModifiers shift);
    bool EscribirExcel(const QString& archivo, const QList<TColumn*>& columnas, bool silencio);
    bool EscribirCsv(const QString& archivo, const QList<TColumn*>& columnas);
    QList<TColumn*> ColumnasExportables() const;
    template <typename F> void RecorrerFilas(F porFila);

    int m_customRowHeight = 20;
    bool m_useCustomRowHeight = false;
    bool m_cargado = false;
};

// Serves the two context-menu commands of every grid; one instance, created on first use.
class TXOQDBGridPopupHandler : public QObject {
    Q_OBJECT
public:
    static TXOQDBGridPopupHandler* Instancia();
    void ExportarAExcelMenuClick(QObject* Sender);
    void PreguntarIAMenuClick(QObject* Sender);

private:
    static TXOQDBGrid* RejillaDe(QObject* Sender);
};
