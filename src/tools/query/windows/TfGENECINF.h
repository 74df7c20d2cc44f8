#pragma once
// "Configuración de Informes Personalizados": the designer of custom reports. The report is
// built in seven lists (tables, columns, restrictions, sort, joins, groups, sums) through
// pickers and prompts; the statement follows every change and is shown coloured. The
// "Formato" page sets the layout and the printed width of every column on a millimetre ruler;
// the tool bar saves, deletes, finds, tests and prints reports and shares, copies, exports and
// imports them. What it does to a definition lives in DisenoInforme.h; the rows in TMDInformes.

#include "platform/ui/Form.h"
#include "tools/query/DisenoInforme.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

class QListWidget;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class TButton;
class TCheckBox;
class TEdit;
class TMDInformes;
class TMemo;
class TNavegadorHTML;
class TPageControl;
class TPanel;
class TTabSheet;
class TfGENEUINF;

class TfGENECINF : public TForm
{
    Q_OBJECT
public:
    explicit TfGENECINF(QWidget* parent = nullptr);
    ~TfGENECINF() override;

    // Tool bar and name bar.
    TButton *pbNuevo = nullptr, *pbGuardar = nullptr, *pbGuardar2_Como = nullptr, *pbEliminar = nullptr,
            *pbValidar_Informe = nullptr, *pbUsuarios_RestringirAUsuarios = nullptr,
            *pbConfigurar_PersonalizarMenu = nullptr, *pbCopiar_Configuracion = nullptr,
            *pbCopiar2_AOtrasEmpresas = nullptr, *pbMaximizar = nullptr, *pbImportar = nullptr,
            *pbExportar = nullptr, *pbImprimir = nullptr, *pbSalir = nullptr, *pbBuscar = nullptr;
    TEdit* edNombreInforme = nullptr;
    TPageControl* PageControl1 = nullptr;
    TTabSheet *PagConfiguracion = nullptr, *PagFormato = nullptr;
    QListWidget *LBTablas = nullptr, *LBColumnas = nullptr, *LBRestricciones = nullptr, *LBOrdenacion = nullptr,
                *LBVinculos = nullptr, *LBGrupos = nullptr, *LBSumatorios = nullptr;
    TNavegadorHTML* WebBrowser1 = nullptr;
    TMemo* MemoSentenciaSQL = nullptr;
    // The layout page.
    QRadioButton *FormatoColumnar = nullptr, *FormatoFicha = nullptr;
    QSpinBox *NumeroColumnasFicha = nullptr, *NumeroLineasMemoFicha = nullptr;
    TCheckBox *OrientacionApaisada = nullptr, *SepararPorPaginas = nullptr;
    TPanel* PanelFormatoColumnas = nullptr;
    TButton* pbAjustar_Auto = nullptr;
    QTableWidget* SGFormatoColumnas = nullptr;
    QWidget* PaintBox1 = nullptr;

    QString UsuariosAutorizados;
    QString AplicacionesContenedoras;
    int PixelesPorMilimetro = 3;
    // The pause after a choice of users, applications or reports, before the reminder.
    int PausaAviso = 500;
    // The runner opened by the last print.
    QPointer<TfGENEUINF> Ejecutor;

    QString NombreInforme() const;
    // The statement of the lists as it is saved (the memo shows it).
    QString SentenciaSQL() const { return m_sentencia; }
    void LimpiarListas();
    void CargarInforme(const QString& Nombre);
    bool GrabarInforme(const QString& Nombre, const QString& Opciones = {});
    bool InformeModificado();
    void ActualizarSentenciaSQL(const QString& Opciones = {});
    InformePersonalizado::TDefinicion Definicion() const;
    QString GetInstrucciones() const;
    QString GetOpciones() const;
    QString GetFormatoColumnas() const;
    QString ValidarInforme(const QString& Opciones = {});
    QListWidget* GetListaActiva() const;
    // The grid's columns as the layout keeps them.
    QList<InformePersonalizado::TColumnaFormato> Formato() const { return m_formato; }
    // The layout page's grid: a column moved (from, to in visual order) or resized.
    void MoverColumnaFormato(int Desde, int Hasta);
    void AjustarColumnas(double Milimetros);

    // The list operations of the buttons and the pop-up menu.
    void AgregarEn(QListWidget* Lista);
    void EliminarDe(QListWidget* Lista);
    void MoverEn(QListWidget* Lista, int Paso);
    void AgregarTablas();
    void AgregarColumnas();
    void AgregarRestriccion();
    void AgregarOrdenacion();
    void AgregarVinculo();
    void AgregarGrupos();
    void AgregarSumatorios();
    void CambiarTituloColumna();
    void CambiarDireccionOrdenacion();

    // The tool bar.
    void Buscar();
    void Nuevo();
    void Guardar();
    void GuardarComo();
    void Eliminar();
    void Imprimir();
    void Salir();
    void RestringirAUsuarios();
    void PersonalizarMenu();
    void CopiarConfiguracion();
    void CopiarAOtrasEmpresas();
    void Exportar();
    void Importar();
    void Autoajuste();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    // The window's texts in the user's language each time it is shown.
    void showEvent(QShowEvent* e) override;

private:
    QStringList* ListaDe(QListWidget* Lista);
    void MostrarListas();
    void MostrarFormato();
    void AplicarOpciones(const InformePersonalizado::TOpciones& Opciones);
    void FormatoClick();
    // The user's choices of a selection dialog (no marks); empty when cancelled.
    QStringList Seleccionar(const QString& Titulo, const QStringList& Candidatos, bool Multiple, bool Ordenada = true);
    bool GuardarAntes(const QString& Pregunta);
    QStringList CamposTablas(bool ConTipo) const;
    QString TipoCampo(const QString& Referencia) const;
    int AnchoTitulo(const QString& Titulo) const;

    InformePersonalizado::TDefinicion m_def;
    QString m_sentencia;
    QList<InformePersonalizado::TColumnaFormato> m_formato;
    bool m_mostrando = false;
    std::unique_ptr<TMDInformes> m_informes;
};
